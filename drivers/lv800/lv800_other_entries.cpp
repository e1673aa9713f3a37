/*
 * Gives the driver's single-purpose operations, most of them a thin wrapper round one request on
 * g_lv800. WhenOn puts the scanner-on test in front of the work; ReadField and WriteFields build
 * on it for single bytes of an ADC group. Setters change one byte of the cached group and send the
 * whole group, so they depend on the cache that earlier reads and writes left in the state.
 */
#include "drivers/lv800/lv800_other_entries.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "core/connection_state.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint8_t kPaperOutDelayCode = 1;
// Being 64-bit, it widens the product in LV800_VQ_MotorGo before the cut: 4294968 seconds make
// 4294968000 ms, which is over UINT32_MAX and becomes 4294967295.
constexpr uint64_t kMsPerSecond = 1000;
// The group-0 and configuration bytes as the cache holds them.
constexpr size_t kGain = 0, kOffset = 1;
// These count within the configuration group and kGain and kOffset within group 0. Both groups
// have the same type, so a mix-up compiles: index 1 is the offset in one and the speed in the
// other.
constexpr size_t kSpeed = 1, kThreshold0 = 2, kThreshold1 = 3;

// `work` after the scanner-on test under `name`.
template <class Work>
int WhenOn(const char* name, Work work) {
    // The refusal and the work share one int answer, so a caller sees either status the same way.
    if (const int refused = RefuseWhenOff(g_lv800, name)) return refused;
    return work();
}

// A field of a group read from the block: `read` fills the group, `field` picks the byte.
template <class Out>
int ReadField(const char* name, int (*read)(AdcGroupBytes&, Lv800State&), size_t field,
              Out* out) {
    // The group is read into a local and one byte is assigned through `out`. With a uint32_t
    // target the whole word is set, not just its low byte.
    return WhenOn(name, [&] {
        AdcGroupBytes group{};
        const int status = read(group, g_lv800);
        if (status == TOLMARIX_OK) *out = group[field];
        return status;
    });
}

// The cached group with `fields` set to `value`, written (and stored) as its own request.
int WriteFields(const char* name, AdcGroupBytes AdcCache::*group,
                std::initializer_list<size_t> fields, uint8_t value) {
    return WhenOn(name, [&] {
        // Starts from the cached bytes, not from a fresh read. With {10, 20, 30, 40} cached, a
        // gain of 15 sends {15, 20, 30, 40}; a stale cache would put old values back in the other
        // three.
        AdcGroupBytes bytes = g_lv800.adc.*group;
        for (const size_t f : fields) bytes[f] = value;
        // The member pointer also picks the request: the configuration has its own, and anything
        // else goes out as group 0.
        return group == &AdcCache::config ? LV800_SetAdcConfig(bytes, g_lv800)
                                          : LV800_SetAdcParam0(bytes, g_lv800);
    });
}

}  // namespace

int LV800_VQ_PaperOut() {
    return WhenOn("LV800_VQ_PaperOut", [] {
        if (const int status = LV800_SetEjectDelay(kPaperOutDelayCode, g_lv800)) return status;
        uint32_t dir = 0;
        if (const int status = LV800_ReadMotorDirection(dir, g_lv800)) return status;
        // The direction was just read from the device, so the sheet follows the device's setting,
        // not a remembered one.
        return dir != 0 ? LV800_EjectRaw(0, g_lv800) : LV800_RejectRaw(0, g_lv800);
    });
}

int LV800_VQ_GetLedBright(uint8_t* level) {
    // `level` is dereferenced inside the work, so it is not touched when the scanner is off.
    return WhenOn("LV800_VQ_GetLedBright", [&] { return LV800_ReadLedBrightness(*level, g_lv800); });
}

int LV800_VQ_LedStatus(uint8_t value) {
    return WhenOn("LV800_VQ_LedStatus", [&] { return LV800_SetLedState(value, g_lv800); });
}

int LV800_VQ_DefaultSetting() {
    return WhenOn("LV800_VQ_DefaultSetting", [] { return LV800_FactorySetting(g_lv800); });
}

int LV800_VQ_SetAdcSpeed(uint8_t speed) {
    return WriteFields("LV800_VQ_SetAdcSpeed", &AdcCache::config, {kSpeed}, speed);
}

int LV800_VQ_SetGain(uint8_t gain) {
    return WriteFields("LV800_VQ_SetGain", &AdcCache::side0, {kGain}, gain);
}

int LV800_VQ_SetOffset(uint8_t offset) {
    return WriteFields("LV800_VQ_SetOffset", &AdcCache::side0, {kOffset}, offset);
}

int LV800_VQ_SetThreshold(uint8_t threshold) {
    // Both threshold bytes get the same value, while the cached rlevel and speed go along
    // unchanged.
    return WriteFields("LV800_VQ_SetThreshold", &AdcCache::config, {kThreshold0, kThreshold1},
                       threshold);
}

int LV800_VQ_GetAdcSpeed(uint32_t* speed) {
    const int status = ReadField("LV800_VQ_GetAdcSpeed", LV800_GetAdcConfig, kSpeed, speed);
    if (status == TOLMARIX_OK && g_lv800.log_enabled)
        std::printf("LV800_VQ_GetAdcSpeed : succeeded\n");
    return status;
}

int LV800_VQ_GetGain(uint8_t* gain) {
    return ReadField("LV800_VQ_GetGain", LV800_GetAdcParam0, kGain, gain);
}

int LV800_VQ_GetOffset(uint8_t* offset) {
    return ReadField("LV800_VQ_GetOffset", LV800_GetAdcParam0, kOffset, offset);
}

int LV800_VQ_GetThreshold(uint8_t* threshold) {
    // Threshold 0 stands for the pair. The two can differ after LV800_VQ_SetAdcConfig, which takes
    // them separately.
    return ReadField("LV800_VQ_GetThreshold", LV800_GetAdcConfig, kThreshold0, threshold);
}

int LV800_VQ_GetUSBSpeed(uint8_t* speed) {
    return WhenOn("LV800_VQ_GetUSBSpeed", [&] { return LV800_ReadUsbSpeed(*speed, g_lv800); });
}

int LV800_VQ_SetMotorSpeed(uint16_t speed) {
    return WhenOn("LV800_VQ_SetMotorSpeed",
                  [&] { return LV800_SetMotorSpeedIndex(speed, g_lv800); });
}

int LV800_VQ_GetMotorSpeed(uint32_t* speed) {
    return WhenOn("LV800_VQ_SetMotorSpeed", [&] {
        *speed = g_lv800.motor_speed;
        // Answered from the state without a request, so it shows the index the driver last kept.
        return TOLMARIX_OK;
    });
}

int LV800_VQ_MotorGo(uint32_t seconds) {
    return WhenOn("LV800_VQ_MotorGo", [&] {
        // The stop below is sent even when this start fails. The calling thread is blocked for the
        // whole pause between them.
        LV800_MotorStart(g_lv800);
        // A pause the clock's milliseconds cannot hold is cut to the longest they can.
        PlatformSleepMs(static_cast<uint32_t>(std::min<uint64_t>(seconds * kMsPerSecond, UINT32_MAX)));
        return LV800_MotorStop(g_lv800);
    });
}

int LV800_VQ_MotorStart() {
    return WhenOn("LV800_VQ_MotorStart", [] { return LV800_MotorStart(g_lv800); });
}

int LV800_VQ_MotorStop() {
    return WhenOn("LV800_VQ_MotorStop", [] { return LV800_MotorStop(g_lv800); });
}

int LV800_VQ_Reset() {
    return WhenOn("LV800_VQ_Reset", [] { return LV800_Reset(g_lv800); });
}

int LV800_VQ_Getg_UseHold_(uint32_t* hold) {
    return WhenOn("LV800_VQ_Getg_UseHold_", [&] { return LV800_GetUseHold(*hold); });
}

int LV800_SetHVTimeEntry(uint32_t a, uint32_t b) { return LV800_SetHVTime(a, b, g_lv800); }

int LV800_VQ_GetImageDPI(int* dpi) {
    *dpi = g_imageDpi;
    return TOLMARIX_OK;
}

// Sends nothing; the value waits in the state.
void LV800_SetSelectParam(uint8_t param) { g_lv800.select_param = param; }

int LV800_RejectPaper() { return LV800_VQ_Reject(0); }

int LV800_PaperOutOrReject(uint32_t value) {
    // The two branches can end in the same movement, because LV800_VQ_PaperOut itself rejects when
    // the motor direction is 0.
    return value != 0 ? LV800_RejectPaper() : LV800_VQ_PaperOut();
}

}  // namespace tolmarix::lv800
