/*
 * Sets and reads the motor, ADC, LED, line and width values by calling the LV800 family's
 * operations on the shared base state and turning their results into this driver's codes.
 * Functions that take a state also serve the scans, while the entries work on the one global
 * state. ADC values travel in groups of four: a single-value write fills in the other three from
 * the cache, and a single-value read fetches the whole group from the device and hands out one
 * byte. The speed table ties a motor speed index to a hold delay and an LED brightness.
 */
#include "drivers/lv800n/lv800n_settings.h"

#include <array>
#include <cstdio>

#include "core/connection_state.h"
#include "drivers/lv800/lv800_calibration_search.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_requests.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint32_t kLongDelayExtra = 5;
constexpr lv800::MarginPair kLongDelayMargins{64, 224};
constexpr uint8_t kLedOn = 16;
constexpr uint8_t kLedOff = 0;

// By motor speed index 0 to 7; an index past 7 takes the last entry, as index 0 does.
constexpr std::array<SpeedSettings, 8> kSpeedSettings{{
    {0, 130}, {11, 45}, {11, 45}, {9, 60}, {4, 100}, {2, 110}, {1, 120}, {0, 130}}};

// Short form for the entries, which work on the global state.
int RefuseWhenOff(const char* text) { return lv800::RefuseWhenOff(g_lv800n.base, text); }

// One field of a group read from the device, "<text> : succeeded\n" after it while the log
// switch is on.
template <class Read>
int ReadField(const char* text, Read read) {
    // Refusing before the read runs means the caller's value stays as it was while the scanner is
    // off.
    if (const int refused = RefuseWhenOff(text)) return refused;
    const int status = read();
    if (status == TOLMARIX_OK && g_lv800n.base.log_enabled) std::printf("%s : succeeded\n", text);
    return status;
}

// Field 0 is the gain, 1 the offset, 2 the brightness and 3 the contrast. The four bytes land in a
// local array and the caller's byte is written only on success.
int ReadGroup0Field(const char* text, size_t field, uint8_t* out) {
    return ReadField(text, [&] {
        uint8_t g[4]{};
        const int status = LV800N_KM_GetAdcParam0(&g[0], &g[1], &g[2], &g[3]);
        if (status == TOLMARIX_OK) *out = g[field];
        return status;
    });
}

// Field 0 is rlevel, 1 the speed, 2 and 3 the thresholds. As with group 0, a failed read leaves
// the caller's byte unchanged.
int ReadConfigField(const char* text, size_t field, uint8_t& out) {
    return ReadField(text, [&] {
        uint8_t c[4]{};
        const int status = LV800N_KM_GetAdcConfig(&c[0], &c[1], &c[2], &c[3]);
        if (status == TOLMARIX_OK) out = c[field];
        return status;
    });
}

// Group 0 or the configuration with one value changed from the cache.
int WriteGroup0(const char* text, size_t field, uint8_t value) {
    if (const int refused = RefuseWhenOff(text)) return refused;
    // Works on a copy, because the device takes the group only as a whole. With 10, 20, 30, 40
    // cached, a new gain of 15 sends 15, 20, 30, 40.
    lv800::AdcGroupBytes g = g_lv800n.base.adc.side0;
    g[field] = value;
    return LV800N_KM_SetAdcParam0(g[0], g[1], g[2], g[3]);
}

// The caller passes the complete group, already changed, so one write can alter two fields, as the
// threshold does.
int WriteConfig(const char* text, lv800::AdcGroupBytes c) {
    if (const int refused = RefuseWhenOff(text)) return refused;
    return LV800N_KM_SetAdcConfig(c[0], c[1], c[2], c[3]);
}

}  // namespace

// Leaving 6 alone lets a caller tell a scanner that is off from a request that failed.
int AsDriverFailure(int status) {
    return status == TOLMARIX_DEVICE_ERROR ? kFailure : status;
}

// Unlike AsDriverFailure this turns 6 into 99 as well, so an entry that must report 6 has to test
// the scanner itself first.
int AnyFailure(int status) { return status == TOLMARIX_OK ? TOLMARIX_OK : kFailure; }

int LV800N_KM_SetModel(uint32_t value, Lv800nState& s) {
    return AsDriverFailure(lv800::LV800_KM_SetModel(value, s.base));
}

int LV800N_KM_SetDPI(uint32_t dpi, Lv800nState& s) {
    return AsDriverFailure(lv800::LV800_KM_SetDPI(dpi, s.base));
}

int LV800N_SetMotorDirection(uint8_t dir, Lv800nState& s) {
    if (dir > 1) return kFailure;
    // The family's status comes back as it is, so a failed request is not turned into 99 here.
    return lv800::LV800_SetMotorDirection(dir, s.base);
}

int LV800N_VQ_SetMotorSpeed(uint32_t speed, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_SetMotorSpeed")) return refused;
    // Only the low 16 bits are passed on: 65537 arrives as index 1.
    int status = lv800::LV800_SetMotorSpeedIndex(static_cast<uint16_t>(speed), s.base);
    if (IsLongDelayWord(s.base.fw_word))
        status = lv800::LV800_KM_SetMargine(kLongDelayMargins.first, kLongDelayMargins.second,
                                            s.base);
    return status;
}

// Index 3 gives a delay of 9 and brightness 60; on a long-delay word the delay becomes 14. Index 9
// lies past the table and takes the last entry, delay 0 and brightness 130. The size test must
// come before the lookup.
SpeedSettings SpeedSettingsOf(uint32_t speed, uint32_t fw_word) {
    SpeedSettings out = speed < kSpeedSettings.size() ? kSpeedSettings[speed] : kSpeedSettings.back();
    if (IsLongDelayWord(fw_word)) out.hold_delay += kLongDelayExtra;
    return out;
}

// Takes the index as an argument and not from the cache, so the reverse pass can apply its own
// speed. Both results are dropped, so a scan goes on even if one of these requests fails.
void LV800N_ApplySpeedSettings(uint32_t speed, Lv800nState& s) {
    const SpeedSettings settings = SpeedSettingsOf(speed, s.base.fw_word);
    lv800::LV800_KM_HDelay(settings.hold_delay, s.base);
    lv800::LV800_SetLedBrightness(settings.led, s.base);
}

void LogGroupWrite(const char* name, const char* request, lv800::GroupWriteFailure failure,
                   const Lv800nState& s) {
    if (!s.base.log_enabled || failure == lv800::GroupWriteFailure::None) return;
    // A group write has two steps, the request and the store. The caller supplies the name of the
    // first; the second is always printed as SET_DEFAULT.
    const bool store = failure == lv800::GroupWriteFailure::Store;
    std::printf("%s : fail in %s setting.\n", name, store ? "SET_DEFAULT" : request);
}

void LogFailedRead(const char* name, int status, const Lv800nState& s) {
    if (s.base.log_enabled && status != TOLMARIX_OK)
        std::printf("%s : failure in getting the option.\n", name);
}

// Prints on success too, unlike the two helpers for failed reads and failed settings.
void LogFirmwareRead(const char* name, int status, const Lv800nState& s) {
    if (s.base.log_enabled)
        std::printf("%s : %s\n", name, status == TOLMARIX_OK ? "succeeded" : "Failure");
}

void LogFailedSetting(const char* name, int status, const Lv800nState& s) {
    if (s.base.log_enabled && status != TOLMARIX_OK)
        std::printf("%s : failure in setting option\n", name);
}

int LV800N_KM_GetAdcParam1(lv800::AdcGroupBytes& group, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "LV800N_KM_GetAdcParam1")) return refused;
    // The family's operation does the read and the caching; this function adds the scanner test
    // and the log line. The refusal above returns early, so a scanner that is off does not also
    // print a read failure.
    const int status = lv800::LV800_GetAdcParam1(group, s.base);
    LogFailedRead("LV800N_KM_GetAdcParam1", status, s);
    return status;
}

int LV800N_SetScanWidth(uint32_t width, Lv800nState& s) {
    // The family's width operations report success as 1 and not 0, so AsDriverFailure cannot be
    // used: 1 becomes 0 and anything else 99.
    return lv800::LV800_SetScanWidth(width, s.base) == 1 ? TOLMARIX_OK : kFailure;
}

int LV800N_ReadScanWidth(uint32_t& width, Lv800nState& s) {
    return lv800::LV800_ReadScanWidth(width, s.base) == 1 ? TOLMARIX_OK : kFailure;
}

int LV800N_VQ_TryAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                           Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TryAdcParam0")) return refused;
    // The braces fix the group order of gain, offset, brightness, contrast, the same as in
    // LV800N_KM_SetAdcParam0.
    return AsDriverFailure(lv800::LV800_CalibWriteParam0({gain, offset, bright, contrast}, s.base));
}

// The settings entries.
int LV800N_VQ_PixelDataSize(uint32_t size) {
    return lv800::SetPixelDataSizeStep(size, "VQ_PixelDataSize", g_lv800n.base);
}

int LV800N_VQ_GetPixelDataSize(uint32_t* size) {
    // The pointer is dereferenced before the scanner is tested, so it must be valid even when the
    // call will be refused.
    return lv800::GetPixelDataSizeStep(*size, "VQ_GetPixelDataSize", g_lv800n.base);
}

// The driver keeps the whole value; the device receives its low 16 bits.
int LV800N_VQ_SetLineNumber(uint32_t lines) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_SetLineNumber"))
        return refused;
    const int status = lv800::LV800_SetLineCount(lines, g_lv800n.base);
    // Kept only once the device has taken the count. The scans size their buffers by this value,
    // so it must not run ahead of a failed request.
    if (status == TOLMARIX_OK) g_lv800n.line_number = lines;
    return status;
}

// Answers from the driver's own value with no request sent, so it gives the full number last
// accepted.
int LV800N_VQ_GetLineNumber(uint32_t* lines) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_GetLineNumber"))
        return refused;
    *lines = g_lv800n.line_number;
    return TOLMARIX_OK;
}

int LV800N_VQ_SetMotorDir(uint8_t dir) {
    // Tested ahead of the range check, so a bad direction with the scanner off answers 6 and not
    // 99.
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_SetMotorDir")) return refused;
    return LV800N_SetMotorDirection(dir, g_lv800n);
}

int LV800N_VQ_GetMotorDir(uint32_t* dir) {
    return lv800::GetMotorDirStep(*dir, "VQ_GetMotorDir", g_lv800n.base);
}

int LV800N_KM_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    // Filled in by the write to say which step failed; the status alone cannot tell the log that.
    lv800::GroupWriteFailure failure{};
    const int status =
        lv800::LV800_SetAdcParam0({gain, offset, bright, contrast}, g_lv800n.base, &failure);
    LogGroupWrite("LV800N_KM_SetAdcParam0", "SET_OPTOIN0", failure, g_lv800n);
    return status;
}

int LV800N_KM_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    const int status = lv800::GetAdcParam0Step(gain, offset, bright, contrast, g_lv800n.base);
    // Only logs; the status goes back unchanged, so the single-value reads built on this see 4 for
    // a failed read.
    LogFailedRead("LV800N_KM_GetAdcParam0", status, g_lv800n);
    return status;
}

int LV800N_KM_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    lv800::GroupWriteFailure failure{};
    // Argument order is the group order, so c[2] and c[3] in the threshold entry are threshold0
    // and threshold1.
    const int status = lv800::LV800_SetAdcConfig({rlevel, speed, threshold0, threshold1},
                                                 g_lv800n.base, &failure);
    LogGroupWrite("LV800N_KM_SetAdcConfig", "SET_OPTOIN2", failure, g_lv800n);
    return status;
}

int LV800N_KM_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1) {
    const int status = lv800::GetAdcConfigStep(rlevel, speed, threshold0, threshold1, g_lv800n.base);
    LogFailedRead("LV800N_KM_GetAdcConfig", status, g_lv800n);
    return status;
}

int LV800N_VQ_SetLedBright(uint8_t level) {
    return lv800::SetLedBrightStep(level, "VQ_SetLedBright", g_lv800n.base);
}

// The cached brightness goes out first (its result not looked at), then the LED state.
int LV800N_VQ_LEDOn() {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_LEDOn")) return refused;
    lv800::LV800_SetLedBrightness(g_lv800n.base.led_bright, g_lv800n.base);
    // Only this second request decides the answer.
    return AsDriverFailure(lv800::LV800_SetLedState(kLedOn, g_lv800n.base));
}

int LV800N_VQ_LEDOff() {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_LEDOff")) return refused;
    // Brightness goes out before the state here too, in the same order as when switching on.
    lv800::LV800_SetLedBrightness(g_lv800n.base.led_bright, g_lv800n.base);
    return AsDriverFailure(lv800::LV800_SetLedState(kLedOff, g_lv800n.base));
}

int LV800N_VQ_GetLedBright(uint8_t* level) {
    if (const int refused = RefuseWhenOff("VQ_GetLedBright")) return refused;
    // Asks the device, whereas the motor speed below comes from the cache.
    return lv800::LV800_ReadLedBrightness(*level, g_lv800n.base);
}

int LV800N_VQ_GetMotorSpeed(uint32_t* speed) {
    if (const int refused = RefuseWhenOff("VQ_GetMotorSpeed")) return refused;
    *speed = g_lv800n.base.motor_speed;
    return TOLMARIX_OK;
}

int LV800N_VQ_GetUSBSpeed(uint8_t* speed) {
    if (const int refused = RefuseWhenOff("VQ_GetSpeed")) return refused;
    return LV800N_ReadUsbSpeed(*speed, g_lv800n);
}

int LV800N_VQ_SetGain(uint8_t gain) { return WriteGroup0("VQ_SetGain", 0, gain); }

int LV800N_VQ_SetOffset(uint8_t offset) { return WriteGroup0("VQ_SetOffset", 1, offset); }

int LV800N_VQ_SetThreshold(uint8_t threshold) {
    lv800::AdcGroupBytes c = g_lv800n.base.adc.config;
    // Both thresholds get the same value, so LV800N_VQ_GetThreshold, which reads field 2 alone,
    // speaks for both after this write.
    c[2] = c[3] = threshold;
    return WriteConfig("VQ_SetThreshold", c);
}

int LV800N_VQ_SetAdcSpeed(uint32_t speed) {
    // WriteConfig tests the scanner as well, but it must be tested here first so that a refused
    // speed still answers 6 while the scanner is off.
    if (const int refused = RefuseWhenOff("VQ_SetAdcSpeed")) return refused;
    if (speed != 0) return kFailure;
    lv800::AdcGroupBytes c = g_lv800n.base.adc.config;
    c[1] = 0;
    return WriteConfig("VQ_SetAdcSpeed", c);
}

int LV800N_VQ_GetAdcSpeed(uint32_t* speed) {
    // The device's value is one byte and the caller's is 32 bits wide, so it is read into a local
    // and widened only on success.
    uint8_t byte = 0;
    const int status = ReadConfigField("VQ_GetAdcSpeed", 1, byte);
    if (status == TOLMARIX_OK) *speed = byte;
    return status;
}

int LV800N_VQ_GetGain(uint8_t* gain) { return ReadGroup0Field("VQ_GetGain", 0, gain); }

int LV800N_VQ_GetOffset(uint8_t* offset) {
    // A failed read becomes 99 here, while the gain, threshold and ADC speed reads let the 4
    // through.
    return AsDriverFailure(ReadGroup0Field("VQ_GetOffset", 1, offset));
}

int LV800N_VQ_GetThreshold(uint8_t* threshold) {
    // The reference is formed before the scanner test, so the pointer must be valid even for a
    // refused call.
    return ReadConfigField("VQ_GetThreshold", 2, *threshold);
}

int LV800N_VQ_LedStatus(uint32_t value) {
    if (const int refused = RefuseWhenOff("VQ_LedStatus")) return refused;
    // Reduced to 0 or 1 so that the test mark never holds the raw argument: a value of 7 sends 16
    // and stores 1.
    const int on = value != 0 ? 1 : 0;
    if (lv800::LV800_SetLedState(on ? kLedOn : kLedOff, g_lv800n.base) != TOLMARIX_OK)
        return kFailure;
    // Set only after the request went through, so a failure leaves the earlier mark standing.
    g_lv800n.led_test = on;
    return TOLMARIX_OK;
}

int LV800N_VQ_DefaultSetting() {
    // Has to come first, as AnyFailure below would turn a 6 into 99.
    if (const int refused = RefuseWhenOff("VQ_DefaultSetting")) return refused;
    return AnyFailure(LV800N_KM_FactorySetting(g_lv800n));
}

}  // namespace tolmarix::lv800n
