/*
 * Keeps the driver's copy of the scan parameters in step with the device. Pixel format and width
 * enter g_rk220k only after their request succeeds, so a failure leaves the values the scans hand
 * to their readers. The use-hold flag sends nothing here; the next scan start carries it.
 */
#include "drivers/rk220k/rk220k_scan_parameters.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

// Code 0 is a real code (8 bits), so a missing one has to be nullopt, not zero.
std::optional<uint8_t> PixelFormatFor(uint32_t bits) {
    switch (bits) {
        case 1: return 2;
        case 4: return 1;
        case 8: return 0;
        case 16: return 16;
        case 24: return 24;
        default: return std::nullopt;
    }
}

uint32_t BitsOfFormatCode(uint8_t code) {
    switch (code) {
        case 0: return 8;
        case 1: return 4;
        case 2: return 1;
        default: return code;
    }
}

int RK220K_SetPixelFormat(uint32_t bits) {
    // A size without a format code would leave the device and the readers disagreeing.
    const std::optional<uint8_t> code = PixelFormatFor(bits);
    if (!code) return TOLMARIX_OUT_OF_RANGE;
    if (Cmd1_WritePixelDataSize(*code) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.pixel_format = *code;
    return TOLMARIX_OK;
}

int RK220K_ReadPixelFormat(uint32_t* bits) {
    uint8_t code = 0;
    if (Cmd1_ReadPixelDataSize(code) != 1) return TOLMARIX_DEVICE_ERROR;
    // Stored as reported, even a code PixelFormatFor never yields, such as 3.
    g_rk220k.pixel_format = code;
    *bits = BitsOfFormatCode(code);
    return TOLMARIX_OK;
}

int RK220K_SetUseHold(uint32_t value) {
    g_useHold = value != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK220K_GetUseHold(uint32_t* value) {
    *value = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK220K_SetScanWidth(uint32_t width) {
    if (Cmd1_WriteScanWidth(width) != 1) return TOLMARIX_DEVICE_ERROR;
    // The request gets the full value, the cache its low 16 bits, so widths must stay within
    // 65535.
    g_rk220k.scan_width = static_cast<uint16_t>(width);
    return TOLMARIX_OK;
}

int RK220K_GetScanWidth(uint32_t* width) {
    // A local takes the reply, so a failed read leaves scan_width and the caller's value alone.
    uint32_t value = 0;
    if (Cmd1_ReadScanWidth(value) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_width = static_cast<uint16_t>(value);
    *width = value;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
