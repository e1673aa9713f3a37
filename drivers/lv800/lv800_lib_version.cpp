// The LV800 driver's version text.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_open.h"

namespace tolmarix::lv800 {

const char* LV800_LibVersionString() { return "Tolmarix_LV800.A.6"; }
const char* LV800_VQ_GetLibVer() { return LV800_LibVersionString(); }

}  // namespace tolmarix::lv800
