// The RK350's calibration entry.
#include "drivers/rk350/rk350_calibration.h"
#include "drivers/rk350/rk350_entries.h"

namespace tolmarix::rk350 {

int RK350_VQ_Calibration() { return Calibrate(kRk350Variant, g_rk350); }

}  // namespace tolmarix::rk350
