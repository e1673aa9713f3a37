// The RK220K colour driver's version text.
#include "drivers/rk220k/rk220k_entries.h"

namespace tolmarix::rk220k {

const char* RK220K_VQ_GetLibVer() { return "Tolmarix_RK220K.A.18"; }

}  // namespace tolmarix::rk220k
