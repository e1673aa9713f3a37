// The RK220K's entries for its scan parameters: the pixel data size and the line number.
#include <algorithm>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_scan_parameters.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

int RK220K_VQ_SetPixelDataSize(uint32_t bits) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    return RK220K_SetPixelFormat(bits);
}

// The caller holds 0 unless the device's format arrives.
int RK220K_VQ_GetPixelDataSize(uint32_t* bits) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    *bits = 0;
    return RK220K_ReadPixelFormat(bits);
}

// The device is told at most 10000 lines, while the driver keeps the line number plus 246; no
// scanner test. A line number whose count would not fit the 16 bits it is kept in answers 8 with
// nothing sent: its count would wrap to a scan of next to no rows.
int RK220K_VQ_SetLineNumber(uint32_t lines) {
    if (lines > kLargestLineNumber) return TOLMARIX_OUT_OF_RANGE;
    const uint32_t device_lines = lines + kExtraDeviceLines;
    if (Cmd1_WriteLineNumber(std::min(device_lines, kMostDeviceLines)) != 1)
        return TOLMARIX_DEVICE_ERROR;
    g_rk220k.device_lines = static_cast<uint16_t>(device_lines);
    g_rk220k.line_number = lines;
    return TOLMARIX_OK;
}

// The caller gets the line number the application set; the device's count replaces the one the
// scans use.
int RK220K_VQ_GetLineNumber(uint32_t* lines) {
    uint32_t device_lines = 0;
    if (Cmd1_ReadLineNumber(device_lines) != 1) return TOLMARIX_DEVICE_ERROR;
    *lines = g_rk220k.line_number;
    g_rk220k.device_lines = static_cast<uint16_t>(device_lines);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
