// The LV800's calibration entry.
#include "drivers/lv800/lv800_calibration.h"
#include "drivers/lv800/lv800_entries.h"

namespace tolmarix::lv800 {

int LV800_VQ_Calibration() { return LV800_Calibrate(g_lv800); }

}  // namespace tolmarix::lv800
