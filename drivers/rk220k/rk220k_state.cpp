#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

Rk220kState g_rk220k;

void ResetDriverState() { g_rk220k = Rk220kState{}; }

}  // namespace tolmarix::rk220k
