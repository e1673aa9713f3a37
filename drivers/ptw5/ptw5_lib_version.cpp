// The PTW5 driver's version text.
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

const char* PTW5_VQ_GetLibVer() { return "Tolmarix_PTW5.B.0"; }

}  // namespace tolmarix::ptw5
