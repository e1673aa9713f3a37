#include "drivers/rk220k/deskew_state.h"

namespace tolmarix::rk220k {

DeskewState g_rk220k_deskew;

void ResetDeskewState() { g_rk220k_deskew = DeskewState{}; }

}  // namespace tolmarix::rk220k
