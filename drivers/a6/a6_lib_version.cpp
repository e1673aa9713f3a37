// The A6 driver's version text.
#include "drivers/a6/a6_entries.h"

namespace tolmarix::a6 {

const char* A6_VQ_GetLibVer() { return "Tolmarix_A6.A.19"; }

}  // namespace tolmarix::a6
