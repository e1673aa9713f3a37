// The RK350 driver's version text.
#include "drivers/rk350/rk350_entries.h"

namespace tolmarix::rk350 {

const char* RK350_VQ_GetLibVer() { return "Tolmarix_RK350.A.14"; }

}  // namespace tolmarix::rk350
