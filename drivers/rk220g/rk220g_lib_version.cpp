// The RK220G driver's version text.
#include "drivers/rk220g/rk220g_entries.h"

namespace tolmarix::rk220g {

const char* RK220G_VQ_GetLibVer() { return "Tolmarix_RK220.G.0"; }

}  // namespace tolmarix::rk220g
