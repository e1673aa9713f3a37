// Stand-ins for the RK350 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk350/rk350_entries.h"

#include "api/scan_image.h"

namespace tolmarix::rk350 {

int RK350_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk350
