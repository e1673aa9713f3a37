// Stand-ins for the PTW5 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_TPHPrint(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_TPHPrintDirection(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_SaveTPHImage0(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_SaveTPHImage1(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_CalibrationNew(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::ptw5
