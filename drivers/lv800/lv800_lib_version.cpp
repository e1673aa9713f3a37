// The LV800 driver's version text.
#include "drivers/lv800/lv800_entries.h"

namespace tolmarix::lv800 {

const char* LV800_VQ_GetLibVer() { return "Tolmarix_LV800.A.6"; }

}  // namespace tolmarix::lv800
