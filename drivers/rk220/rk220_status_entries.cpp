// The RK220's entries for the status report, the infrared sensors, the LED and the sheet.
#include "api/connection_state.h"
#include "api/export_support.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_status.h"

namespace tolmarix::rk220 {

namespace {
constexpr uint8_t kLedOn = 0x30;
constexpr uint8_t kLedOff = 0x00;
constexpr uint32_t kIrSensorBits = 0x1F;
constexpr uint8_t kEject = 0;
constexpr uint8_t kReject = 1;

// Request 0x72 once the scanner is on and the motor stands still. The value travels in the
// request's one-byte field.
int SheetRequest(uint8_t mode, uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    return FromCommand(Cmd1_Eject(mode, static_cast<uint8_t>(value)));
}
}  // namespace

int RK220_VQ_GetStatus(uint32_t* status) {
    *status = 0;
    uint32_t word = 0;
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *status = StatusReport(word);
    return TOLMARIX_OK;
}

int RK220_VQ_GetIRSensorStatus(uint32_t* sensors) {
    *sensors = 0;
    uint32_t word = 0;
    if (Cmd1_ReadIrSensorStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *sensors = word & kIrSensorBits;
    return TOLMARIX_OK;
}

int RK220_VQ_LEDOn() { return RK220_SetLed(kLedOn); }
int RK220_VQ_LEDOff() { return RK220_SetLed(kLedOff); }

int RK220_VQ_Eject(uint32_t value) { return SheetRequest(kEject, value); }
int RK220_VQ_Reject(uint32_t value) { return SheetRequest(kReject, value); }

}  // namespace tolmarix::rk220
