// The RK370XE's calibrations: the family's on a white sheet, on the RK370XE's state (its pixel
// data size saved and put back as the device's code), and the device's own of its DC motor.
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk350/rk350_calibration.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_Calibration() { return rk350::Calibrate(kRk370xeVariant, g_rk370xe); }

// Request 0xFF whatever the scanner-on and motor flags say; the device calibrates by itself.
int RK370XE_VQ_DcMotorCalibartion() { return FromCommand(Cmd1_DcMotorCalibration()); }

}  // namespace tolmarix::rk370xe
