// The RK370XE's entries for the status report, the sheet, the serial number and the DC motor
// calibration.
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk350/rk350_status.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

namespace {
constexpr uint8_t kEject = 0;
constexpr uint8_t kReject = 1;
}  // namespace

int RK370XE_VQ_GetStatus(uint32_t* word) {
    return rk350::GetStatus(word, kRk370xeVariant, g_rk370xe);
}

int RK370XE_VQ_Eject(uint32_t arg) {
    return rk350::EjectSheet(kEject, arg, kRk370xeVariant, g_rk370xe);
}
int RK370XE_VQ_Reject(uint32_t arg) {
    return rk350::EjectSheet(kReject, arg, kRk370xeVariant, g_rk370xe);
}

int RK370XE_VQ_GetSerial(uint8_t* buffer) {
    return rk350::RK350_GetSerial(
        std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes));
}

int RK370XE_VQ_SetSerial(uint8_t* buffer) {
    return rk350::RK350_SetSerial(
        std::span<const uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes));
}

// Request 0xFF whatever the scanner-on and motor flags say; the device calibrates by itself.
int RK370XE_VQ_DcMotorCalibartion() { return FromCommand(Cmd1_DcMotorCalibration()); }

}  // namespace tolmarix::rk370xe
