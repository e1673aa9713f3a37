/*
 * Reads the device's status and infrared words, masks them for callers, and sends LED and sheet
 * requests. The paper and sensor readers share ReadStatusBits and differ in their mask; the status
 * report instead goes through StatusReport, which inverts the low four bits. Sheet requests are
 * the ones here that check the scanner and motor state first.
 */
#include "drivers/rk220/rk220_status.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

namespace {
constexpr uint8_t kLedOn = 0x30;
constexpr uint8_t kLedOff = 0x00;
constexpr uint32_t kIrSensorBits = 0x1F;

// Writes to out after a good read and not otherwise, so callers that ignore the answer must set
// their variable beforehand.
int ReadStatusBits(uint32_t mask, uint32_t* out) {
    uint32_t word = 0;
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *out = word & mask;
    return TOLMARIX_OK;
}
}  // namespace

int RK220_ReadPaperSensors(uint32_t* sensors) { return ReadStatusBits(kPaperSensorBits, sensors); }

bool SheetOnPaperSensors() {
    uint32_t sensors = 0;
    // A failed read gives false, the same as no sheet.
    return RK220_ReadPaperSensors(&sensors) == TOLMARIX_OK && sensors != 0;
}

int RK220_ReadSensorBits(uint32_t* sensors) {
    // The combined mask is 0xF81F0, so a result of zero means that none of these ten bits is set.
    return ReadStatusBits(kPaperSensorBits | kSensorBits15to19, sensors);
}

int RK220_KM_IsDevice() {
    uint32_t word = 0;
    return FromCommand(Cmd1_ReadStatus(word));
}

int RK220_SetLed(uint8_t state) { return FromCommand(Cmd1_SetLed(state)); }

int ReadStatusReport(uint32_t* status) {
    *status = 0;
    uint32_t word = 0;
    // For example, device word 0x13 is reported as 0x1C: the low bits 0011 invert to 1100 and bit
    // 4 stays.
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *status = StatusReport(word);
    return TOLMARIX_OK;
}

int ReadIrSensors(uint32_t* sensors) {
    *sensors = 0;
    uint32_t word = 0;
    if (Cmd1_ReadIrSensorStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *sensors = word & kIrSensorBits;
    return TOLMARIX_OK;
}

int SwitchLed(bool on) { return RK220_SetLed(on ? kLedOn : kLedOff); }

// The value travels in the request's one-byte field.
int SheetRequest(uint8_t mode, uint32_t value) {
    // Tested before the motor, so a scanner that is off answers 6 even if the motor flag is set.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    // The cast drops the upper bits: a value of 0x101 is sent as 1.
    return FromCommand(Cmd1_Eject(mode, static_cast<uint8_t>(value)));
}

int RK220_VQ_GetStatus(uint32_t* status) { return ReadStatusReport(status); }
int RK220_VQ_GetIRSensorStatus(uint32_t* sensors) { return ReadIrSensors(sensors); }
int RK220_VQ_LEDOn() { return SwitchLed(true); }
int RK220_VQ_LEDOff() { return SwitchLed(false); }
int RK220_VQ_Eject(uint32_t value) { return SheetRequest(kEjectSheet, value); }
int RK220_VQ_Reject(uint32_t value) { return SheetRequest(kRejectSheet, value); }

}  // namespace tolmarix::rk220
