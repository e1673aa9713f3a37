// Stand-ins for the PTW5 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_CalibrationNew(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::ptw5
