#include "drivers/rk220g/rk220g_settings.h"

#include <array>

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_single_requests.h"

namespace tolmarix::rk220g {
namespace {

constexpr std::array<int, 3> kResolutions{200, 158, 100};
constexpr uint16_t kFirstSpeed = 1;
constexpr uint16_t kLastSpeed = 10;

// LED brightness by resolution (200, 158, 100 DPI) and motor speed 1 to 10.
constexpr std::array<std::array<uint8_t, 10>, 3> kLed{{
    {88, 104, 128, 208, 216, 255, 255, 255, 255, 255},
    {72, 80, 104, 176, 184, 255, 255, 255, 255, 255},
    {52, 60, 64, 128, 128, 160, 180, 160, 160, 255},
}};

std::array<int32_t, 2> Margins(int resolution, uint16_t speed) {
    if (resolution == 200) return {0, 320};
    if (resolution == 158) return {0, speed == 1 ? 384 : 256};
    return {0, 160};
}

constexpr uint32_t kScanPositionBit = 0x8;

}  // namespace

std::optional<rk220::ResolutionRow> Rk220gResolutionRow(const rk220::Rk220State& s,
                                                        int resolution) {
    const uint16_t speed = s.adc.Scan_motor_speed;
    if (speed < kFirstSpeed || speed > kLastSpeed) return std::nullopt;
    for (size_t column = 0; column < kResolutions.size(); ++column) {
        if (kResolutions[column] != resolution) continue;
        return rk220::ResolutionRow{speed, kLed[column][speed - kFirstSpeed],
                                    Margins(resolution, speed)};
    }
    return std::nullopt;
}

int RK220G_ReadFirmwareSubVersion(uint8_t* sub) { return FromCommand(Cmd1_ReadFirmwareMinor(*sub)); }

int RK220G_KM_FactorySetting() { return rk220::SendFactorySetting(); }

int RK220G_ReadScanPositionSensor(int* flag) {
    uint32_t word = 0;
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *flag = (word & kScanPositionBit) != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220g
