// The RK220K's entries for its options: deskew option, scan eject speed and direction, scan
// colour mode, hold-eject sleep time, serial number and the USB check.
#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_serial.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_options.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

int RK220K_VQ_DeskewOption(uint32_t option) {
    g_rk220k.deskew_option = option;
    return TOLMARIX_OK;
}

int RK220K_VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b) {
    if (Cmd1_WriteScanEjectSpeedDir(speed, a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_eject = {speed, a, b};
    return TOLMARIX_OK;
}

// The scan colour and the hold-eject time answer 4 while the scanner is off.
int RK220K_VQ_GetScanColor(uint8_t* mode) {
    uint8_t value = 0;
    if (g_scannerOn == 0 || Cmd1_ReadScanColor(value) != 1) return TOLMARIX_DEVICE_ERROR;
    *mode = value;
    g_rk220k.scan_color = value;
    return TOLMARIX_OK;
}

// Any mode goes to the device; the scans interpret modes 0 to 6.
int RK220K_VQ_SetScanColor(uint8_t mode) {
    if (g_scannerOn == 0 || Cmd1_WriteScanColor(mode) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_color = mode;
    return TOLMARIX_OK;
}

int RK220K_VQ_SetHoldEjectSleepTime(uint32_t time) {
    if (g_scannerOn == 0 || Cmd1_WriteHoldEjectSleepTime(time) != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK220K_VQ_GetSerial(uint8_t* buffer) { return rk220::ReadSerialNumber(buffer); }
int RK220K_VQ_SetSerial(uint8_t* buffer) { return rk220::WriteSerialNumber(buffer); }

// The USB check needs firmware that takes it (7 before anything else) and the scanner on (6).
int RK220K_VQ_SetUsbCheckOption(uint32_t a, uint32_t b) {
    if (g_rk220k.usb_check_supported == 0) return TOLMARIX_NOT_SUPPORTED;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (Cmd1_WriteUsbCheckOption(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.usb_check_option = {a, b};
    return TOLMARIX_OK;
}

int RK220K_VQ_SetUsbCheck() {
    if (g_rk220k.usb_check_supported == 0) return TOLMARIX_NOT_SUPPORTED;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_SendUsbCheck(kUsbCheckValue & 0xFFFF, kUsbCheckValue >> 16));
}

}  // namespace tolmarix::rk220k
