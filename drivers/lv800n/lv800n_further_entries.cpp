/*
 * Serves single-value reads and writes and the motor, LED, paper and reset requests, all on the
 * shared state g_lv800n. Apart from the paper reject and the two plain setters at the end, an
 * entry passes RefuseWhenOff before it asks anything of the device. ADC values travel in groups of
 * four: a getter reads the whole group and picks one field, and a setter sends the cached group
 * with the new value put in.
 */
#include "drivers/lv800n/lv800n_further_entries.h"

#include <algorithm>
#include <cstdio>

#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_open.h"
#include "drivers/lv800n/lv800n_requests.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint8_t kLedOn = 16;
constexpr uint8_t kLedOff = 0;
constexpr uint8_t kPaperOutDelayCode = 1;

// Non-zero is the status to return at once; 0 lets the caller go on.
int RefuseWhenOff(const char* text) { return lv800::RefuseWhenOff(g_lv800n.base, text); }

// One field of a group read from the device, "<text> : succeeded\n" after it while the log
// switch is on.
template <class Read>
int ReadField(const char* text, Read read) {
    if (const int refused = RefuseWhenOff(text)) return refused;
    const int status = read();
    if (status == TOLMARIX_OK && g_lv800n.base.log_enabled) std::printf("%s : succeeded\n", text);
    return status;
}

// `out` is written only on success, so a failed read leaves the caller's byte as it was. Field 0
// is the gain, 1 the offset, 2 the brightness and 3 the contrast.
int ReadGroup0Field(const char* text, size_t field, uint8_t* out) {
    return ReadField(text, [&] {
        uint8_t g[4]{};
        const int status = LV800N_KM_GetAdcParam0(&g[0], &g[1], &g[2], &g[3]);
        if (status == TOLMARIX_OK) *out = g[field];
        return status;
    });
}

// The fields here run rlevel, speed, threshold0, threshold1; `out` again keeps its value on
// failure.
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
    // The other three values come from the driver's cache and not from a device read. With 5, 7,
    // 200, 180 cached, a gain of 10 sends 10, 7, 200, 180.
    lv800::AdcGroupBytes g = g_lv800n.base.adc.side0;
    g[field] = value;
    return LV800N_KM_SetAdcParam0(g[0], g[1], g[2], g[3]);
}

int WriteConfig(const char* text, lv800::AdcGroupBytes c) {
    if (const int refused = RefuseWhenOff(text)) return refused;
    return LV800N_KM_SetAdcConfig(c[0], c[1], c[2], c[3]);
}

}  // namespace

int LV800N_VQ_GetLedBright(uint8_t* level) {
    if (const int refused = RefuseWhenOff("VQ_GetLedBright")) return refused;
    return lv800::LV800_ReadLedBrightness(*level, g_lv800n.base);
}

// Answers the speed the driver holds in its state; the device is not asked.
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
    // Both thresholds get the same value, so setting them apart takes LV800N_KM_SetAdcConfig.
    c[2] = c[3] = threshold;
    return WriteConfig("VQ_SetThreshold", c);
}

int LV800N_VQ_SetAdcSpeed(uint32_t speed) {
    if (const int refused = RefuseWhenOff("VQ_SetAdcSpeed")) return refused;
    // Speed 0 is the one value accepted. The scanner test comes first, so a wrong speed on a
    // scanner that is off gets the refusal for being off.
    if (speed != 0) return kFailure;
    lv800::AdcGroupBytes c = g_lv800n.base.adc.config;
    c[1] = 0;
    return WriteConfig("VQ_SetAdcSpeed", c);
}

int LV800N_VQ_GetAdcSpeed(uint32_t* speed) {
    // The device's value is one byte; it is widened into the caller's 32 bits only after a
    // successful read.
    uint8_t byte = 0;
    const int status = ReadConfigField("VQ_GetAdcSpeed", 1, byte);
    if (status == TOLMARIX_OK) *speed = byte;
    return status;
}

int LV800N_VQ_GetGain(uint8_t* gain) { return ReadGroup0Field("VQ_GetGain", 0, gain); }

int LV800N_VQ_GetOffset(uint8_t* offset) {
    return AsDriverFailure(ReadGroup0Field("VQ_GetOffset", 1, offset));
}

// Reports the first threshold only, which stands for both after VQ_SetThreshold but not if they
// were set apart. The pointer is dereferenced before the scanner test, so it must be valid even
// when the scanner is off.
int LV800N_VQ_GetThreshold(uint8_t* threshold) {
    return ReadConfigField("VQ_GetThreshold", 2, *threshold);
}

int LV800N_VQ_MotorGo(uint32_t seconds) {
    if (const int refused = RefuseWhenOff("VQ_MotorGo")) return refused;
    LV800N_MotorStart(g_lv800n);
    // Blocks the caller for the whole run. The product is taken in 64 bits and capped: 4294967
    // seconds still fit in 32 bits of milliseconds, while 5000000 would wrap to a much shorter
    // run.
    PlatformSleepMs(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{seconds} * 1000, UINT32_MAX)));
    return LV800N_MotorStop(g_lv800n);
}

int LV800N_VQ_MotorStart() {
    if (const int refused = RefuseWhenOff("VQ_MotorStart")) return refused;
    return LV800N_MotorStart(g_lv800n);
}

int LV800N_VQ_MotorStop() {
    if (const int refused = RefuseWhenOff("VQ_MotorStop")) return refused;
    return LV800N_MotorStop(g_lv800n);
}

int LV800N_VQ_Reset() {
    if (const int refused = RefuseWhenOff("VQ_Reset")) return refused;
    // The request has to go out while the connection is still open. If it fails, the scanner stays
    // on and the device open; after success both are shut down, and the close gives the answer.
    if (Cmd2_Reset() != 1) return kFailure;
    LV800N_ScannerOff(g_lv800n);
    return LV800N_KM_DeviceClose(g_lv800n);
}

int LV800N_VQ_LedStatus(uint32_t value) {
    if (const int refused = RefuseWhenOff("VQ_LedStatus")) return refused;
    const int on = value != 0 ? 1 : 0;
    if (lv800::LV800_SetLedState(on ? kLedOn : kLedOff, g_lv800n.base) != TOLMARIX_OK)
        return kFailure;
    // Set only once the device has accepted the LED state, so the flag does not run ahead of it.
    // Any non-zero value is kept as 1.
    g_lv800n.led_test = on;
    return TOLMARIX_OK;
}

int LV800N_VQ_DefaultSetting() {
    if (const int refused = RefuseWhenOff("VQ_DefaultSetting")) return refused;
    return AnyFailure(LV800N_KM_FactorySetting(g_lv800n));
}

// The same flag as LV800N_GetUseHold gives, with the scanner test put in front.
int LV800N_VQ_Getg_UseHold_(uint32_t* hold) {
    if (const int refused = RefuseWhenOff("VQ_Getg_UseHold_")) return refused;
    return LV800N_GetUseHold(hold);
}

int LV800N_VQ_PaperOut() {
    if (const int refused = RefuseWhenOff("VQ_PaperOut")) return refused;
    // The delay has to be in place before the sheet is sent out, so a failure here leaves the
    // sheet where it is.
    if (lv800::LV800_SetEjectDelay(kPaperOutDelayCode, g_lv800n.base) != TOLMARIX_OK)
        return kFailure;
    return lv800::LV800_EjectRaw(0, g_lv800n.base);
}

// Makes no scanner test of its own, unlike LV800N_VQ_PaperOut.
int LV800N_RejectPaper() { return LV800N_VQ_Reject(g_lv800n); }

int LV800N_PaperOutOrReject(uint32_t reject) {
    return reject != 0 ? LV800N_RejectPaper() : LV800N_VQ_PaperOut();
}

// Stores the value as given, with no range test and no request, so it can be set while the scanner
// is off. LV800N_SetReverseSpeed works the same way.
int LV800N_SetSelectParam(uint8_t value) {
    g_lv800n.base.select_param = value;
    return TOLMARIX_OK;
}

int LV800N_SetReverseSpeed(uint32_t speed) {
    g_lv800n.reverse_speed = speed;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::lv800n
