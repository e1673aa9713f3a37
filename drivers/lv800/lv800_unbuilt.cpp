// Stand-ins for the LV800 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/lv800/lv800_entries.h"

namespace tolmarix::lv800 {

int LV800_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_TPHPrintAdjustLength(int, int) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_TPHSaveData(const char*, int) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_TPHMove() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::lv800
