// The RK370XE's calibration entry: the family's calibration on the RK370XE's state, its pixel
// data size saved and put back as the device's code.
#include "drivers/rk350/rk350_calibration.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_Calibration() { return rk350::Calibrate(kRk370xeVariant, g_rk370xe); }

}  // namespace tolmarix::rk370xe
