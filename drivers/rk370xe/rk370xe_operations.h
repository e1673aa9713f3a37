// The RK370XE's small operations that no export reaches: the request wrappers, scanner on and
// off, the version reads, the log switch, the settings' single requests, the sheet operations
// and the old ADC writes, each the RK350 family's on this driver's state. Results as the
// family's: 0, 4 for a failed request, 6 with the scanner off where the operation needs it.
#pragma once

#include <cstdint>

#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk350/rk350_status.h"
#include "drivers/rk350/rk350_version_probe.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

// ---- state, open and the request wrappers ---------------------------------------------------
inline int RK370XE_SetScannerOn() { return rk350::RK350_SetScannerOn(); }
inline int RK370XE_ScannerOff() { return rk350::RK350_ScannerOff(); }
inline int RK370XE_DeviceClose() { return rk350::RK350_DeviceClose(); }
inline int RK370XE_CheckDevice() { return rk350::RK350_CheckDevice(); }
inline int RK370XE_ReadFirmwareVersion(uint8_t* byte) {
    return rk350::RK350_ReadFirmwareVersion(byte);
}
int RK370XE_ReadFirmwareSubVersion(uint8_t* byte);  // IN 0x50, 1 byte, on success
int RK370XE_ReadVersionBlock(uint8_t* byte);        // IN 0x53, 4 bytes, the first on success
int RK370XE_ReadUsbSpeed(uint8_t* byte);            // IN 0x54, 1 byte, on success
inline int RK370XE_Command116(uint32_t value) { return rk350::RK350_Command116(value); }
inline int RK370XE_Command112() { return rk350::RK350_Command112(); }
inline int RK370XE_Command117() { return rk350::RK350_Command117(); }
inline int RK370XE_Command190(uint32_t value) { return rk350::RK350_Command190(value); }
inline int RK370XE_Command192(uint32_t value) { return rk350::RK350_Command192(value); }
inline int RK370XE_SendTPHMoveSpeed(uint32_t first, uint32_t second) {
    return rk350::RK350_SendTPHMoveSpeed(first, second);
}
// Request 0x9B with `first` and the kept second head move speed; `first` kept on success.
inline int RK370XE_SetTPHMoveSpeed(uint32_t first) {
    return rk350::RK350_SetTPHMoveSpeed(
        first, static_cast<uint32_t>(g_rk370xe.head_move_speed[1]), g_rk370xe);
}
inline int RK370XE_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines) {
    return rk350::RK350_SetPrintImageInfo(area, bytes_per_line, lines);
}
inline int RK370XE_PollStatus() { return rk350::RK350_PollStatus(); }
inline void RK370XE_LogOn() { rk350::RK350_LogOn(g_rk370xe); }
inline void RK370XE_LogOff() { rk350::RK350_LogOff(g_rk370xe); }

// ---- settings ---------------------------------------------------------------------------------
inline int RK370XE_SetMotorSpeed(uint32_t speed) {
    return rk350::RK350_SetMotorSpeed(speed, g_rk370xe);
}
inline int RK370XE_GetMotorSpeed(uint32_t* speed) {
    return rk350::RK350_GetMotorSpeed(speed, g_rk370xe);
}
inline int RK370XE_GetLedBright(uint8_t* led) { return rk350::RK350_GetLedBright(led); }
inline int RK370XE_SetLamp(uint8_t value) { return rk350::RK350_SetLamp(value); }
inline int RK370XE_MotorStop() { return rk350::RK350_MotorStop(); }
inline int RK370XE_MotorStart() { return rk350::RK350_MotorStart(); }
inline int RK370XE_Command128(uint32_t value) { return rk350::RK350_Command128(value); }
inline int RK370XE_GetImageDPI(uint32_t* dpi) { return rk350::RK350_GetImageDPI(dpi); }
inline int RK370XE_Command189(uint32_t value) { return rk350::RK350_Command189(value); }
inline int RK370XE_SendDpiPair(uint32_t a, uint32_t b) { return rk350::RK350_SendDpiPair(a, b); }
inline int RK370XE_SendDPI(uint32_t dpi) { return rk350::RK350_SendDPI(dpi); }
// Request 0x73 with the width, which the scan width takes on success.
int RK370XE_SetScanWidth(uint32_t width);
// IN 0xA0 into the scan width and the caller's value; the caller's value untouched on failure.
int RK370XE_GetScanWidth(uint32_t* width);
// Request 0x63 with the code's low byte, unmapped; the pixel code takes it on success.
inline int RK370XE_SetPixelFormat(uint32_t code) {
    return rk350::SetPixelFormat(static_cast<uint8_t>(code & 0xFF), g_rk370xe);
}
// IN 0x56: the device's code, as it comes, into the pixel code and the caller's value.
int RK370XE_ReadPixelFormat(uint32_t* code);

// ---- status and sheet -------------------------------------------------------------------------
inline int RK370XE_ReadPaperSensors(uint32_t* sensors) {
    return rk350::RK350_ReadPaperSensors(sensors);
}
// The base eject speed value for the written motor speed, times 1.5 in mode 1: this model has
// no column of its own for mode 2.
inline int RK370XE_SetEjectSpeedValue(uint8_t mode) {
    return rk350::RK350_SetEjectSpeedValue(mode == 1 ? 1 : 0, g_rk370xe);
}
inline int RK370XE_EjectByMotorDir() {
    return rk350::RK350_EjectByMotorDir(kRk370xeVariant, g_rk370xe);
}
inline int RK370XE_Reset() { return rk350::RK350_Reset(); }
inline int RK370XE_GetUseHold(uint32_t* hold) { return rk350::RK350_GetUseHold(hold); }

// ---- the old ADC writes (requests 0x60 and 0x61 alone) ----------------------------------------
inline int RK370XE_WriteAdcSetOld0(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return rk350::RK350_WriteAdcSetOld0(a, b, c, d);
}
inline int RK370XE_WriteAdcSetOld1(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return rk350::RK350_WriteAdcSetOld1(a, b, c, d);
}

}  // namespace tolmarix::rk370xe
