/*
 * Moves ADC, motor and LED settings between the device's parameter block and the driver's cached
 * copy. Three constant descriptions tell two shared routines which four fields a group covers,
 * which request writes it and which flag marks it as known, so the public getters and setters only
 * choose a description. A group's flag is set together with its values, and only after the device
 * has answered successfully. The LED shares its request with the motor settings and therefore
 * takes a path of its own, which reads the device first.
 */
#include "drivers/rk220/rk220_adc.h"

#include <array>

#include "core/status_helpers.h"
#include "device/command_set1.h"

namespace tolmarix::rk220 {

namespace {

// A group of four byte fields of the block, the request that writes it, whether request 0x71
// follows, and its known flag in the cache.
struct AdcGroup {
    // The order is that of the request's arguments and of the getters' outputs, so position i
    // means the same field everywhere.
    std::array<uint8_t AdcParamBlock::*, 4> field;
    int (*send)(uint8_t, uint8_t, uint8_t, uint8_t);
    bool save;
    bool AdcCacheKnown::*known;
};

constexpr AdcGroup kConfig{{&AdcParamBlock::Adc_rlevel, &AdcParamBlock::Adc_speed,
                            &AdcParamBlock::Adc_threshold0, &AdcParamBlock::Adc_threshold1},
                           Cmd1_WriteAdcConfig,
                           true,
                           &AdcCacheKnown::config};
constexpr AdcGroup kSide0{{&AdcParamBlock::Adc_gain0, &AdcParamBlock::Adc_offset0,
                           &AdcParamBlock::Adc_bright0, &AdcParamBlock::Adc_contrast0},
                          Cmd1_WriteAdcParam0,
                          true,
                          &AdcCacheKnown::side0};
constexpr AdcGroup kSide1{{&AdcParamBlock::Adc_gain1, &AdcParamBlock::Adc_offset1,
                           &AdcParamBlock::Adc_bright1, &AdcParamBlock::Adc_contrast1},
                          Cmd1_WriteAdcParam1,
                          false,
                          &AdcCacheKnown::side1};

// Copies just the group's four fields; whatever else the source block holds is ignored.
void TakeGroup(Rk220State& s, const AdcGroup& g, const AdcParamBlock& from) {
    for (auto field : g.field) s.adc.*field = from.*field;
    s.known.*g.known = true;
}

// A failed read leaves both the cache and the caller's variables as they were. All four pointers
// must be valid, as each is written without a test.
int GetGroup(Rk220State& s, const AdcGroup& g, const std::array<uint8_t*, 4>& out) {
    AdcParamBlock block;
    if (Cmd1_ReadAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    TakeGroup(s, g, block);
    for (size_t i = 0; i < out.size(); ++i) *out[i] = block.*g.field[i];
    return TOLMARIX_OK;
}

// When the store request fails, the device has already accepted the new values, yet the cache and
// its flag stay as they were.
int SetGroup(Rk220State& s, const AdcGroup& g, const std::array<uint8_t, 4>& v) {
    if (g.send(v[0], v[1], v[2], v[3]) != 1) return TOLMARIX_DEVICE_ERROR;
    if (g.save && Cmd1_SaveDefaultSetting() != 1) return TOLMARIX_DEVICE_ERROR;
    // Only the group's four fields are filled in, which is enough because nothing else is copied
    // from this block.
    AdcParamBlock values;
    for (size_t i = 0; i < v.size(); ++i) values.*g.field[i] = v[i];
    TakeGroup(s, g, values);
    return TOLMARIX_OK;
}

}  // namespace

int RK220_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1, Rk220State& s) {
    return GetGroup(s, kConfig, {rlevel, speed, threshold0, threshold1});
}

int RK220_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                          Rk220State& s) {
    // With 1, 2, 3, 4 the request carries them in that order and the third, 3, is cached as
    // Adc_threshold0.
    return SetGroup(s, kConfig, {rlevel, speed, threshold0, threshold1});
}

int RK220_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                          Rk220State& s) {
    return GetGroup(s, kSide0, {gain, offset, bright, contrast});
}

int RK220_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                          Rk220State& s) {
    return SetGroup(s, kSide0, {gain, offset, bright, contrast});
}

int RK220_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                          Rk220State& s) {
    return GetGroup(s, kSide1, {gain, offset, bright, contrast});
}

int RK220_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                          Rk220State& s) {
    return SetGroup(s, kSide1, {gain, offset, bright, contrast});
}

// The request always carries all three values, so those not given have to come from the device.
// Passing only an LED value of 10 sends the reported speed and direction with 10. A given 0 is
// sent as 0, since only an empty optional falls back to the block.
int SendMotorLedFromDevice(std::optional<uint16_t> speed, std::optional<uint8_t> dir,
                           std::optional<uint8_t> led) {
    AdcParamBlock b;
    if (Cmd1_ReadAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    return FromCommand(Cmd1_WriteMotorLed(speed.value_or(b.Scan_motor_speed),
                                          dir.value_or(b.Scan_motor_dir),
                                          led.value_or(b.Led_bright)));
}

// The motor values that were read along the way are not cached, so their flags do not change here.
int RK220_VQ_SetLedBright(uint8_t led, Rk220State& s) {
    if (const int r = SendMotorLedFromDevice(std::nullopt, std::nullopt, led); r != TOLMARIX_OK)
        return r;
    if (Cmd1_SaveDefaultSetting() != 1) return TOLMARIX_DEVICE_ERROR;
    s.adc.Led_bright = led;
    s.known.led = true;
    return TOLMARIX_OK;
}

int RK220_GetLedBright(uint8_t* led) {
    AdcParamBlock b;
    if (Cmd1_ReadAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    *led = b.Led_bright;
    return TOLMARIX_OK;
}

// Once everything is known this returns without touching the device, so calling it before each use
// costs one read at most while the flags stay set.
int CompleteAdcCache(Rk220State& s) {
    if (s.known.all()) return TOLMARIX_OK;
    AdcParamBlock b;
    if (Cmd1_ReadAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    // A known group keeps its cached values even if the block differs. With only the configuration
    // known, the eight side values are copied and the four configuration values stay.
    for (const AdcGroup* g : {&kConfig, &kSide0, &kSide1})
        if (!(s.known.*g->known)) TakeGroup(s, *g, b);
    if (!s.known.motor_speed) s.adc.Scan_motor_speed = b.Scan_motor_speed;
    if (!s.known.motor_dir) s.adc.Scan_motor_dir = b.Scan_motor_dir;
    if (!s.known.led) s.adc.Led_bright = b.Led_bright;
    // Set only after the three tests above, which still need the old flags; by now each value is
    // either freshly copied or was known before.
    s.known.motor_speed = s.known.motor_dir = s.known.led = true;
    return TOLMARIX_OK;
}

int RK220_SetAdcGainOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_SetAdcOffsetOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_SetAdcThresholdOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_SendAdcThresholdOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
// The pointer is never used here or in the getters below, so the caller's variable keeps its
// value.
int RK220_ReadAdcThresholdOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_GetAdcGainOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_GetAdcOffsetOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_GetAdcThresholdOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220
