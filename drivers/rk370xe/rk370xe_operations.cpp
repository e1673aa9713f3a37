/*
 * Runs single command-set requests and keeps the driver's state in step with the device. Values
 * are read into a local first, so the caller's variable and g_rk370xe change only after the
 * request has worked.
 */
#include "drivers/rk370xe/rk370xe_operations.h"

#include "device/command_set1.h"
#include "tolmarix.h"

namespace tolmarix::rk370xe {
namespace {

// A one-byte read that leaves the caller's byte alone when it fails.
int ReadByte(int (*read)(uint8_t&), uint8_t* byte) {
    uint8_t value = 0;
    // Command-set functions answer 1 for success, so every other value becomes the device error.
    if (read(value) != 1) return TOLMARIX_DEVICE_ERROR;
    *byte = value;
    return TOLMARIX_OK;
}

}  // namespace

int RK370XE_ReadFirmwareSubVersion(uint8_t* byte) { return ReadByte(Cmd1_ReadFirmwareMinor, byte); }
int RK370XE_ReadVersionBlock(uint8_t* byte) { return ReadByte(Cmd1_ReadFirmwareMajor4, byte); }
int RK370XE_ReadUsbSpeed(uint8_t* byte) { return ReadByte(Cmd1_ReadUsbSpeed, byte); }

int RK370XE_SetScanWidth(uint32_t width) {
    if (Cmd1_WriteScanWidth(width) != 1) return TOLMARIX_DEVICE_ERROR;
    // Stored only after the device took the width, so a failed request leaves the old one in force
    // here.
    g_rk370xe.scan_width = static_cast<uint16_t>(width);
    return TOLMARIX_OK;
}

int RK370XE_GetScanWidth(uint32_t* width) {
    uint32_t value = 0;
    if (Cmd1_ReadScanWidth(value) != 1) return TOLMARIX_DEVICE_ERROR;
    // The state keeps the low 16 bits, while the caller receives the whole value.
    g_rk370xe.scan_width = static_cast<uint16_t>(value);
    *width = value;
    return TOLMARIX_OK;
}

int RK370XE_ReadPixelFormat(uint32_t* code) {
    uint8_t value = 0;
    if (Cmd1_ReadPixelDataSize(value) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk370xe.pixel_code = value;
    *code = value;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk370xe
