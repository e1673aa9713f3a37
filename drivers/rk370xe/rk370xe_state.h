// The RK370XE driver's process-wide state: a state of the RK350 family's layout of its own,
// which every RK370XE operation works on. Its motor speed code, paper-out speed, use option,
// scan-eject settings and crop option are never used.
#pragma once

#include "drivers/rk350/rk350_state.h"

namespace tolmarix::rk370xe {

extern rk350::Rk350State g_rk370xe;

// Back to the load-time values (tests).
void ResetDriverState();

}  // namespace tolmarix::rk370xe
