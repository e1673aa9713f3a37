// The RK370XE driver's version text.
#include "drivers/rk370xe/rk370xe_entries.h"

namespace tolmarix::rk370xe {

const char* RK370XE_VQ_GetLibVer() { return "Tolmarix_RK370XE.A.4"; }

}  // namespace tolmarix::rk370xe
