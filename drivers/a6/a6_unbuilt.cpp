// Stand-ins for the A6 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/a6/a6_entries.h"

namespace tolmarix::a6 {

int A6_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_TPHPrint(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_TPHPrintDirection(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_SaveTPHImage0(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_SaveTPHImage1(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::a6
