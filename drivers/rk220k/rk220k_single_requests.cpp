/*
 * Wraps single device requests, turning each command's result into a driver status through
 * FromCommand or ReadByteInto. The motor requests and the reset are sent only while g_scannerOn is
 * 1; the others go out whatever that flag holds. Of these functions only the motor start and stop
 * touch g_motorRunning, so RK220K_MotorGo neither checks nor changes it.
 */
#include "drivers/rk220k/rk220k_single_requests.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"

namespace tolmarix::rk220k {

namespace {
constexpr uint8_t kLampOff = 0;
}  // namespace

// The motor stop comes before the flag is cleared, since RK220K_MotorStop sends nothing once
// g_scannerOn is 0. Neither answer is looked at: the flag drops and the result is OK even when a
// request fails.
int RK220K_ScannerOff() {
    RK220K_MotorStop();
    RK220K_SetLamp(kLampOff);
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

int RK220K_MotorStop() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const int result = Cmd1_MotorStop();
    // Cleared whether or not the request succeeded, so the next start sends its request again.
    g_motorRunning = 0;
    return FromCommand(result);
}

int RK220K_MotorStart() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_OK;
    g_motorRunning = 1;
    return FromCommand(Cmd1_MotorStart());
}

int RK220K_MotorGo(uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_MotorGo(value));
}

int RK220K_SetLamp(uint8_t value) { return FromCommand(Cmd1_SetLed(value)); }

int RK220K_SetScannerOn() {
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

int RK220K_CheckDevice() { return FromCommand(Cmd1_CheckDevice()); }

int RK220K_ReadFirmwareVersion(uint8_t* byte) { return ReadByteInto(Cmd1_ReadFirmwareMajor, byte); }

int RK220K_ReadFirmwareSubVersion(uint8_t* byte) {
    return ReadByteInto(Cmd1_ReadFirmwareMinor, byte);
}

int RK220K_KM_SetModel(uint32_t value) { return FromCommand(Cmd1_WriteModel(value)); }
int RK220K_KM_DefaultSetting() { return FromCommand(Cmd1_LoadDefaultSetting()); }
int RK220K_KM_HDelay(uint32_t value) { return FromCommand(Cmd1_WriteHDelay(value)); }
int RK220K_KM_RDelay(uint32_t value) { return FromCommand(Cmd1_WriteRDelay(value)); }
int RK220K_KM_BDelay(uint32_t value) { return FromCommand(Cmd1_WriteBDelay(value)); }
int RK220K_KM_SetMargine(uint32_t a, uint32_t b) { return FromCommand(Cmd1_WriteMargin(a, b)); }

int RK220K_Reset() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_Reset());
}

int RK220K_KM_FactorySetting() {
    Cmd1_LoadFactorySetting();
    return FromCommand(Cmd1_SaveDefaultSetting());
}

int RK220K_ReadFirmwareVersion4(uint8_t* byte) {
    return ReadByteInto(Cmd1_ReadFirmwareMajor4, byte);
}

// Only whether the status read succeeds counts; the word itself is dropped.
int RK220K_KM_IsDevice() {
    uint32_t word = 0;
    return FromCommand(Cmd1_ReadStatus(word));
}

int RK220K_GetUsbSpeed(uint8_t* speed) { return ReadByteInto(Cmd1_ReadUsbSpeed, speed); }


}  // namespace tolmarix::rk220k
