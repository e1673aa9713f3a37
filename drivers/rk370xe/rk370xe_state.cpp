/*
 * Holds the RK370XE driver's single state object and resets it by assigning a newly constructed
 * one.
 */
#include "drivers/rk370xe/rk370xe_state.h"

namespace tolmarix::rk370xe {

rk350::Rk350State g_rk370xe;

void ResetDriverState() { g_rk370xe = rk350::Rk350State{}; }

}  // namespace tolmarix::rk370xe
