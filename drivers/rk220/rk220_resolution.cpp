/*
 * Applies a resolution and its dependent settings to the device while keeping the host's copies in
 * step. RK220_VQ_SetImageDPI drives the sequence, taking the values from the driver's own table
 * through `rows` and sending them with the single-request functions below.
 */
#include "drivers/rk220/rk220_resolution.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_adc.h"

namespace tolmarix::rk220 {

bool IsScanResolution(int resolution) {
    return resolution == 200 || resolution == 158 || resolution == 100;
}

uint16_t LineDelayFor(int resolution) { return resolution == 100 ? 15 : 20; }

int RK220_VQ_SetImageDPI(int resolution, ResolutionRows rows, Rk220State& s) {
    if (!IsScanResolution(resolution)) return TOLMARIX_OUT_OF_RANGE;
    // The device did not take the resolution: nothing else may claim it.
    if (RK220_KM_SetDPI(static_cast<uint32_t>(resolution)) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;
    // Set once the device has accepted the resolution, and kept even if a later request fails.
    g_imageDpi = resolution;
    bool ok = true;
    if (const auto row = rows(s, resolution)) {
        // `&=` does not short-circuit, so each request is still sent after an earlier one has
        // failed.
        ok &= RK220_KM_HDelay(LineDelayFor(resolution)) == TOLMARIX_OK;
        ok &= RK220_SetMotorSpeed(row->motor_speed, s) == TOLMARIX_OK;
        if (row->led) ok &= RK220_VQ_SetLedBright(*row->led, s) == TOLMARIX_OK;
        // Stored before the margin request below, which sends this pair; without a row, the pair
        // already held goes out again.
        s.dpi_pair = row->margins;
    }
    ok &= RK220_KM_SetMargine(static_cast<uint32_t>(s.dpi_pair[0]),
                              static_cast<uint32_t>(s.dpi_pair[1])) == TOLMARIX_OK;
    return ok ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK220_SetMotorSpeed(uint32_t speed, Rk220State& s) {
    // Higher bits are dropped: 0x12345 is sent and cached as 0x2345.
    const auto low = static_cast<uint16_t>(speed & 0xFFFF);
    if (const int r = SendMotorLedFromDevice(low, std::nullopt, std::nullopt); r != TOLMARIX_OK)
        return r;
    s.adc.Scan_motor_speed = low;
    s.known.motor_speed = true;
    return TOLMARIX_OK;
}

int RK220_VQ_SetTPHMoveSpeed(int a, int b, Rk220State& s) {
    // Kept signed here but sent unsigned, so -1 goes out as 0xFFFFFFFF.
    s.tph_move_speed = {a, b};
    return FromCommand(Cmd1_WriteTphMoveSpeed(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
}

int RK220_KM_SetDPI(uint32_t value) { return FromCommand(Cmd1_WriteDpi(value)); }
int RK220_KM_HDelay(uint32_t value) { return FromCommand(Cmd1_WriteHDelay(value)); }
int RK220_KM_SetMargine(uint32_t first, uint32_t second) {
    return FromCommand(Cmd1_WriteMargin(first, second));
}
int RK220_KM_RDelay(uint32_t value) { return FromCommand(Cmd1_WriteRDelay(value)); }

// Answers from the host's own value without asking the device.
int RK220_GetImageDPI(int* resolution) {
    *resolution = g_imageDpi;
    return TOLMARIX_OK;
}

int RK220_SetUseOption(uint32_t a, uint32_t b, Rk220State& s) {
    // These are 138 and 140, the same version bytes ServesReadScan accepts.
    const bool old_form = s.fw_version == 0x8A || s.fw_version == 0x8C;
    const int result = old_form ? Cmd1_WriteUseOptionOld(a, b) : Cmd1_WriteUseOption(a, b);
    if (result != 1) return TOLMARIX_DEVICE_ERROR;
    s.use_option = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
