// The RK220K's entries for its colour configuration: ADC parameters, colour thresholds, LED
// levels and motor direction. None of them tests the scanner-on flag. Every write of an ADC
// group, a threshold set or an LED level is stored as the device's default (request 0x71), and
// a cache takes the new value only once both requests went through.
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_color_config.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

namespace {
using WriteGroup = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);
constexpr WriteGroup kWriteAdc[kSides][kChannels] = {
    {Cmd1_WriteAdcParamCh0, Cmd1_WriteAdcParamCh1, Cmd1_WriteAdcParamCh2},
    {Cmd1_WriteAdcParamCh0Side1, Cmd1_WriteAdcParamCh1Side1, Cmd1_WriteAdcParamCh2Side1},
};
using WriteLeds = int (*)(uint8_t, uint8_t, uint8_t);
constexpr WriteLeds kWriteLeds[kSides] = {Cmd1_WriteColorLedSide0, Cmd1_WriteColorLedSide1};
constexpr uint8_t kCachedThresholdSet = 0;

// The first request, then the store of the defaults.
bool WrittenAndStored(int first) { return first == 1 && Cmd1_SaveDefaultSetting() == 1; }
}  // namespace

int RK220K_VQ_SetColorAdcParam(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                               uint8_t bright, uint8_t contrast) {
    if (!IsChannel(channel)) return TOLMARIX_DEVICE_ERROR;
    const int s = SideIndex(side);
    if (!WrittenAndStored(kWriteAdc[s][channel](gain, offset, bright, contrast)))
        return TOLMARIX_DEVICE_ERROR;
    g_rk220k.adc_cache[s][channel] = {gain, offset, bright, contrast};
    return TOLMARIX_OK;
}

// A channel outside 0-2 has no values to report: 8, nothing read or written.
int RK220K_VQ_GetColorAdcParam(uint8_t channel, uint8_t side, uint8_t* gain, uint8_t* offset,
                               uint8_t* bright, uint8_t* contrast) {
    if (!IsChannel(channel)) return TOLMARIX_OUT_OF_RANGE;
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    const int s = SideIndex(side);
    const AdcGroup& group = block.channel[s][channel];
    *gain = group.gain;
    *offset = group.offset;
    *bright = group.bright;
    *contrast = group.contrast;
    g_rk220k.adc_cache[s][channel] = group;
    return TOLMARIX_OK;
}

// Every set is sent; only set 0 is kept, for the 1-bit packing of the scans.
int RK220K_VQ_SetThresholdColor(uint8_t set, uint8_t r, uint8_t g, uint8_t b) {
    if (!WrittenAndStored(Cmd1_WriteThresholdColor(set, r, g, b))) return TOLMARIX_DEVICE_ERROR;
    if (set == kCachedThresholdSet) g_rk220k.threshold_cache = {r, g, b};
    return TOLMARIX_OK;
}

// Set 0, and any other value for set 1; only set 0 refreshes the cache.
int RK220K_VQ_GetThresholdColor(uint8_t set, uint8_t* r, uint8_t* g, uint8_t* b) {
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    const auto& values = block.threshold[set == kCachedThresholdSet ? 0 : 1];
    *r = values[0];
    *g = values[1];
    *b = values[2];
    if (set == kCachedThresholdSet) g_rk220k.threshold_cache = values;
    return TOLMARIX_OK;
}

// One request carries the side's three levels: the other two channels keep what the device
// reports. A channel outside 0-2 answers 8 with nothing sent.
int RK220K_VQ_SetColorLedBright(uint8_t channel, uint8_t side, uint8_t level) {
    if (!IsChannel(channel)) return TOLMARIX_OUT_OF_RANGE;
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    const int s = SideIndex(side);
    auto levels = block.led[s];
    levels[channel] = level;
    if (!WrittenAndStored(kWriteLeds[s](levels[0], levels[1], levels[2])))
        return TOLMARIX_DEVICE_ERROR;
    g_rk220k.led_cache[s][channel] = level;
    return TOLMARIX_OK;
}

// The device's level; the cache does not change. A channel outside 0-2 answers 8.
int RK220K_VQ_GetColorLedBright(uint8_t channel, uint8_t side, uint8_t* level) {
    if (!IsChannel(channel)) return TOLMARIX_OUT_OF_RANGE;
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    *level = block.led[SideIndex(side)][channel];
    return TOLMARIX_OK;
}

// The device takes bit 0 of the direction; the driver keeps the whole low byte.
int RK220K_VQ_SetMotorDir(uint32_t dir) {
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    const auto direction = static_cast<uint8_t>(dir);
    if (WriteMotorSettings(block.motor_speed, direction) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.motor_dir = direction;
    return TOLMARIX_OK;
}

int RK220K_VQ_GetMotorDir(uint32_t* dir) {
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    *dir = block.motor_dir;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
