// The RK220K's entries for its resolution, its status report and the sheet transport.
#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220k/rk220k_color_config.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_single_requests.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/rk220k_status.h"

namespace tolmarix::rk220k {

namespace {
struct ResolutionSettings {
    uint32_t dpi;
    uint32_t motor_speed_code;
    uint32_t hdelay;
    uint32_t margin[2];
};
constexpr ResolutionSettings kResolutions[] = {
    {100, 8, 8, {256, 544}},
    {200, 6, 10, {736, 960}},
};

int SheetRequest(uint8_t mode, uint32_t length) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (RK220K_SetEjectSpeed(kEjectSpeedPlain) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    // The length travels in the request's one-byte field.
    return FromCommand(Cmd1_Eject(mode, static_cast<uint8_t>(length)));
}
}  // namespace

// 100 or 200 DPI, else 8 with nothing changed. The resolution is kept only once the device has
// taken it (4 otherwise, nothing more sent); the LED levels, motor speed code, line delay and
// margins that follow it are not tested.
int RK220K_VQ_SetImageDPI(uint32_t dpi) {
    const ResolutionSettings* settings = nullptr;
    for (const auto& row : kResolutions)
        if (row.dpi == dpi) settings = &row;
    if (settings == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (RK220K_KM_SetDPI(dpi) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    g_imageDpi = static_cast<int>(dpi);

    const LedCache levels = g_rk220k.led_cache;
    for (uint8_t side = 0; side < kSides; ++side)
        for (uint8_t channel = 0; channel < kChannels; ++channel)
            RK220K_VQ_SetColorLedBright(channel, side, levels[side][channel]);
    RK220K_SetScanMotorSpeed(settings->motor_speed_code);
    RK220K_KM_HDelay(settings->hdelay);
    RK220K_KM_SetMargine(settings->margin[0], settings->margin[1]);
    return TOLMARIX_OK;
}

// A failed read leaves the caller's value as it was.
int RK220K_VQ_GetStatus(uint32_t* status) {
    uint32_t word = 0;
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *status = StatusReport(word, g_rk220k.image_stored != 0);
    return TOLMARIX_OK;
}

int RK220K_VQ_Eject(uint32_t length) { return SheetRequest(rk220::kEjectSheet, length); }
int RK220K_VQ_Reject(uint32_t length) { return SheetRequest(rk220::kRejectSheet, length); }

}  // namespace tolmarix::rk220k
