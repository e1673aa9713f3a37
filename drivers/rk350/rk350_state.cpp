/*
 * Defines the single RK350 state object and its return to default values.
 */
#include "drivers/rk350/rk350_state.h"

namespace tolmarix::rk350 {

Rk350State g_rk350;

void ResetDriverState() { g_rk350 = Rk350State{}; }

}  // namespace tolmarix::rk350
