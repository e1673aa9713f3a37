// Stand-ins for the A6 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/a6/a6_entries.h"

namespace tolmarix::a6 {

int A6_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::a6
