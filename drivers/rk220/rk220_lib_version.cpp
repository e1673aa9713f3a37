// The RK220 driver's version text.
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

const char* RK220_VQ_GetLibVer() { return "Tolmarix_RK220.B.7"; }

}  // namespace tolmarix::rk220
