// The RK220's entries for its settings: resolution, print-head move speed, the parameter block's
// groups and LED brightness, pixel data size, line number and motor direction.
#include "drivers/rk220/rk220_adc.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_resolution.h"
#include "drivers/rk220/rk220_resolution_table.h"
#include "drivers/rk220/rk220_scan_parameters.h"

namespace tolmarix::rk220 {

// The table argument selects the three-argument overload; without it the entry would call itself
// without end. Rk220ResolutionRow picks the row by firmware class: an odd version word on a
// firmware that is not early gives motor speed 8, LED 150 and margins 32 and 160 at 100 DPI.
int RK220_VQ_SetImageDPI(int resolution) {
    return RK220_VQ_SetImageDPI(resolution, Rk220ResolutionRow, g_rk220);
}

// As with the other entries here that pass g_rk220, the state argument both selects the shared
// overload and keeps the RK220G's separate state out of it.
int RK220_VQ_SetTPHMoveSpeed(int a, int b) { return RK220_VQ_SetTPHMoveSpeed(a, b, g_rk220); }

int RK220_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    // The four pointers are handed on unchecked.
    return RK220_VQ_GetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220);
}

int RK220_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return RK220_VQ_SetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220);
}

int RK220_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return RK220_VQ_GetAdcParam0(gain, offset, bright, contrast, g_rk220);
}

int RK220_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return RK220_VQ_SetAdcParam0(gain, offset, bright, contrast, g_rk220);
}

int RK220_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return RK220_VQ_GetAdcParam1(gain, offset, bright, contrast, g_rk220);
}

int RK220_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return RK220_VQ_SetAdcParam1(gain, offset, bright, contrast, g_rk220);
}

int RK220_VQ_SetLedBright(uint8_t level) { return RK220_VQ_SetLedBright(level, g_rk220); }

// The state holds the format as a code, not as a bit count: pixel_format 0, 1 and 2 stand for 8, 4
// and 1 bits.
int RK220_VQ_SetPixelDataSize(uint32_t bits) { return RK220_VQ_SetPixelDataSize(bits, g_rk220); }

int RK220_VQ_GetPixelDataSize(uint32_t* bits) { return RK220_VQ_GetPixelDataSize(bits, g_rk220); }

// The state's line_number is 16 bits wide, so it cannot hold a count above 65535.
int RK220_VQ_SetLineNumber(uint32_t lines) { return RK220_VQ_SetLineNumber(lines, g_rk220); }

// Takes no driver state, unlike the pixel data size read above.
int RK220_VQ_GetLineNumber(uint32_t* lines) { return ReadLineNumber(lines); }

int RK220_VQ_SetMotorDir(uint32_t direction) { return RK220_VQ_SetMotorDir(direction, g_rk220); }

int RK220_VQ_GetMotorDir(uint32_t* direction) { return ReadMotorDir(direction); }

}  // namespace tolmarix::rk220
