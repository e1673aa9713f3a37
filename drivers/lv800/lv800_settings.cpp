/*
 * Reads and writes the scanner's settings: motor, LED, ADC groups, pixel format, line count, scan
 * width and HV time. The LV800_VQ entries pass the global state to worker functions, most behind a
 * scanner-on test, and the workers send the requests. Motor, LED and ADC values are cached in the
 * state only after the device accepted them. Motor speed, motor direction and LED brightness
 * travel in one request, so changing one means reading the block and writing all three back. Scans
 * and single-field ADC writes later start from the cached values, so the caches have to stay in
 * step with the device.
 */
#include "drivers/lv800/lv800_settings.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

// Lowest s.fw_word for which LV800_SetHVTime sends its request; the value itself passes.
constexpr uint32_t kFirstHvTimeWord = 0xB302;
constexpr uint32_t kOnlyDpi = 200;
constexpr uint8_t kLedOn = 16;
constexpr uint8_t kLedOff = 0;
// The group-0 and configuration bytes as the cache holds them.
constexpr size_t kGain = 0, kOffset = 1;
// Positions inside a cached group. They follow the argument order of SetAdcConfigStep (rlevel,
// speed, threshold0, threshold1), as the gain and offset positions follow SetAdcParam0Step, so
// both must change together.
constexpr size_t kSpeed = 1, kThreshold0 = 2, kThreshold1 = 3;

// Reads the block, then writes its motor word with what `change` makes of it.
template <class Change>
int RewriteMotorWord(Lv800State& s, Change change) {
    // The two values that `change` leaves alone come from the device, not from the caches. With
    // speed 2 and direction 1 on the device, setting the LED to 40 sends 2, 1, 40. A failed read
    // ends the call before any write, since there would be nothing valid to send back.
    AdcParamBlock block;
    if (Cmd2_ReadAdcParamBlock(block) != 1) return s.variant->request_failure;
    change(block);
    return StatusOf(s, Cmd2_WriteMotorLed(block.Scan_motor_speed, block.Scan_motor_dir,
                                          block.Led_bright));
}

int ReadBlock(AdcParamBlock& block, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadAdcParamBlock(block));
}

// A block read whose fields `take` keeps on success.
template <class Take>
int ReadField(Lv800State& s, Take take) {
    // `take` is skipped on failure, so the caller's value keeps what it held.
    AdcParamBlock block;
    const int status = ReadBlock(block, s);
    if (status == TOLMARIX_OK) take(block);
    return status;
}

// An ADC group written and stored (0x71); the cache takes it once both went through.
using GroupWrite = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);
int WriteGroup(GroupWrite write, const AdcGroupBytes& g, AdcGroupBytes& cache, Lv800State& s,
               GroupWriteFailure* failure) {
    GroupWriteFailure failed = GroupWriteFailure::None;
    // The store is tried only after the group write succeeded, so `failed` names the first step
    // that went wrong.
    if (write(g[0], g[1], g[2], g[3]) != 1) failed = GroupWriteFailure::Group;
    else if (Cmd2_SaveDefaultSetting() != 1) failed = GroupWriteFailure::Store;
    // Written on success too, as None, so a caller that passes a pointer need not initialise the
    // target.
    if (failure) *failure = failed;
    if (failed != GroupWriteFailure::None) return s.variant->request_failure;
    cache = g;
    return TOLMARIX_OK;
}

// Where each group lies in the block's encoding.
constexpr size_t kSide0At = 0;
constexpr size_t kSide1At = 4;
// CachedBlock in the scan code puts the groups back at these same offsets, so the two places have
// to change together.
constexpr size_t kConfigAt = 8;

// A group read from the block into the caller's values and the cache.
int ReadGroup(size_t at, AdcGroupBytes& out, AdcGroupBytes& cache, Lv800State& s) {
    AdcParamBlock block;
    const int status = ReadBlock(block, s);
    if (status != TOLMARIX_OK) return status;
    const auto bytes = Encode(block);
    // For the configuration group `at` is 8, so the copy takes bytes 8 to 11 of the encoded block.
    std::copy_n(bytes.begin() + at, out.size(), out.begin());
    // Reading refreshes the cache as well, so the next single-field write starts from what the
    // device reported.
    cache = out;
    return status;
}

// Writes through all four pointers without a test, so none of them may be null.
void Unpack(const AdcGroupBytes& g, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d) {
    *a = g[0];
    *b = g[1];
    *c = g[2];
    *d = g[3];
}

using GroupRead = int (*)(AdcGroupBytes&, Lv800State&);
int ReadInto(GroupRead read, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d, Lv800State& s) {
    // The read goes into a local group first, so the caller's four values change together or not
    // at all.
    AdcGroupBytes g{};
    const int status = read(g, s);
    if (status == TOLMARIX_OK) Unpack(g, a, b, c, d);
    return status;
}

// A field of a group read from the block under `name`: `read` fills the group, `field` picks
// the byte.
template <class Out>
int ReadOneField(const char* name, GroupRead read, size_t field, Out* out) {
    // The whole group is read, so its cached copy is refreshed in full although one byte goes to
    // the caller. `Out` may be wider than a byte; LV800_VQ_GetAdcSpeed passes a uint32_t.
    return WhenScannerOn(g_lv800, name, [&] {
        AdcGroupBytes group{};
        const int status = read(group, g_lv800);
        if (status == TOLMARIX_OK) *out = group[field];
        return status;
    });
}

// The cached group with `fields` set to `value`, written (and stored) as its own request.
int WriteFields(const char* name, AdcGroupBytes AdcCache::*group,
                std::initializer_list<size_t> fields, uint8_t value) {
    return WhenScannerOn(g_lv800, name, [&] {
        // Starts from the cached group rather than a fresh read, and sends the untouched bytes
        // along. With {5, 1, 90, 90} cached, a threshold of 100 sends {5, 1, 100, 100}. The cache
        // itself changes only if WriteGroup succeeds.
        AdcGroupBytes bytes = g_lv800.adc.*group;
        for (const size_t f : fields) bytes[f] = value;
        // Tells just the configuration group from side 0: any other member would be sent as
        // parameter 0, so side1 must not be passed.
        return group == &AdcCache::config ? LV800_SetAdcConfig(bytes, g_lv800)
                                          : LV800_SetAdcParam0(bytes, g_lv800);
    });
}

}  // namespace

int LV800_SetMotorSpeedIndex(uint16_t speed, Lv800State& s) {
    const int status = RewriteMotorWord(s, [&](AdcParamBlock& b) { b.Scan_motor_speed = speed; });
    if (status != TOLMARIX_OK) return status;
    s.motor_speed = speed;
    // The speed doubles as the index into the variant's margin table. A speed past its end has
    // already been written and merely gets no margin.
    if (HasSpeedTables(s) && speed < s.variant->margins.size()) {
        const MarginPair m = s.variant->margins[speed];
        // A pair of zeros means no margin is sent for this speed. The margin's own status is not
        // passed on, so the answer speaks for the speed alone.
        if (m.first != 0 || m.second != 0) LV800_KM_SetMargine(m.first, m.second, s);
    }
    return TOLMARIX_OK;
}

int LV800_SetMotorDirection(int32_t dir, Lv800State& s) {
    // Directions above 1 are refused before the block is read, with the same status as a failed
    // request.
    if (dir > 1) return s.variant->request_failure;
    const auto byte = static_cast<uint8_t>(dir);
    const int status = RewriteMotorWord(s, [&](AdcParamBlock& b) { b.Scan_motor_dir = byte; });
    if (status == TOLMARIX_OK) s.motor_dir = byte;
    return status;
}

int LV800_ReadMotorDirection(uint32_t& dir, Lv800State& s) {
    return ReadField(s, [&](const AdcParamBlock& b) { dir = b.Scan_motor_dir; });
}

int LV800_SetLedBrightness(uint8_t level, Lv800State& s) {
    int status = RewriteMotorWord(s, [&](AdcParamBlock& b) { b.Led_bright = level; });
    // Brightness is also stored on the device, which the speed and direction setters do not do.
    // The cache follows only when both the write and the store went through.
    if (status == TOLMARIX_OK) status = StatusOf(s, Cmd2_SaveDefaultSetting());
    if (status == TOLMARIX_OK) s.led_bright = level;
    return status;
}

int LV800_ReadLedBrightness(uint8_t& level, Lv800State& s) {
    return ReadField(s, [&](const AdcParamBlock& b) { level = b.Led_bright; });
}

int LV800_SetAdcConfig(const AdcGroupBytes& c, Lv800State& s, GroupWriteFailure* failure) {
    return WriteGroup(Cmd2_WriteAdcConfig, c, s.adc.config, s, failure);
}

int LV800_SetAdcParam0(const AdcGroupBytes& g, Lv800State& s, GroupWriteFailure* failure) {
    return WriteGroup(Cmd2_WriteAdcParam0, g, s.adc.side0, s, failure);
}

int LV800_SetAdcParam1(const AdcGroupBytes& g, Lv800State& s) {
    // The null pointer means that no failing step is reported for side 1, just the status.
    return WriteGroup(Cmd2_WriteAdcParam1, g, s.adc.side1, s, nullptr);
}

int LV800_GetAdcConfig(AdcGroupBytes& c, Lv800State& s) {
    return ReadGroup(kConfigAt, c, s.adc.config, s);
}

int LV800_GetAdcParam0(AdcGroupBytes& g, Lv800State& s) {
    return ReadGroup(kSide0At, g, s.adc.side0, s);
}

int LV800_GetAdcParam1(AdcGroupBytes& g, Lv800State& s) {
    return ReadGroup(kSide1At, g, s.adc.side1, s);
}

// Size 1 gives code 2, size 4 gives code 1, and any other size, 8 included, gives code 0.
uint32_t PixelFormatOfSize(uint32_t size) { return size == 1 ? 2 : size == 4 ? 1 : 0; }

// Turns the three known codes back into sizes; an unknown code gives 0. Size 4 survives the round
// trip, while size 2 becomes code 0 and comes back as 8.
uint32_t SizeOfPixelFormat(uint32_t code) {
    switch (code) {
        case 0: return 8;
        case 1: return 4;
        case 2: return 1;
        default: return 0;
    }
}

int LV800_SetPixelFormatCode(uint32_t code, Lv800State& s) {
    const int status = StatusOf(s, Cmd2_WritePixelDataSize(static_cast<uint8_t>(code)));
    // The scans hand this code to the band reader and size raw files by it, so it may change only
    // when the device took the new format.
    if (status == TOLMARIX_OK) s.pixel_format = code;
    return status;
}

int LV800_SetLineCount(uint32_t lines, Lv800State& s) {
    const int status = StatusOf(s, Cmd2_WriteLineNumber(lines));
    // This count sizes the BMP scan's storage and tells the band reader how many lines to expect,
    // so a failed request must leave it alone.
    if (status == TOLMARIX_OK) s.line_number = static_cast<uint16_t>(lines);
    return status;
}

int LV800_GetLineCount(uint32_t& lines, const Lv800State& s) {
    // Answered from the state without a request.
    lines = s.line_number;
    return TOLMARIX_OK;
}

// Answers 1 when the helper returns true and 0 otherwise. This is not the TOLMARIX status scale,
// where 0 is success, so the result must not be tested like the other setters'.
// LV800_ReadScanWidth answers the same way.
int LV800_SetScanWidth(uint32_t width, Lv800State& s) {
    return rk220::SendScanWidth(width, s.scan_width) ? 1 : 0;
}

int LV800_ReadScanWidth(uint32_t& width, Lv800State& s) {
    return rk220::FetchScanWidth(width, s.scan_width) ? 1 : 0;
}

int LV800_SetHVTime(uint32_t a, uint32_t b, Lv800State& s) {
    // Tests the flag directly, so this refusal prints no log line, unlike those that go through
    // WhenScannerOn.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (s.fw_word < kFirstHvTimeWord) return TOLMARIX_NOT_SUPPORTED;
    std::printf("HVTime[%d][%d]\n", static_cast<int>(a), static_cast<int>(b));
    const int status = StatusOf(s, Cmd2_WriteHvTime(a, b));
    if (status == TOLMARIX_OK) {
        s.hvtime = {a, b};
        // Makes the next LV800_ScanBuf with use-hold at 1 start with parameter 1; that scan clears
        // the flag again.
        s.hvtime_pending = 1;
    }
    return status;
}

// The step functions take the state and the logged name as arguments, so their sequence is tied
// neither to g_lv800 nor to one entry. The name appears only in the refusal line.
int SetPixelDataSizeStep(uint32_t size, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name,
                         [&] { return LV800_SetPixelFormatCode(PixelFormatOfSize(size), s); });
}

int GetPixelDataSizeStep(uint32_t& size, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name, [&] {
        uint32_t code = 0;
        const int status = LV800_ReadPixelFormat(code, s);
        // A code that SizeOfPixelFormat does not know still answers success, with size 0. The read
        // has also updated s.pixel_format by now.
        if (status == TOLMARIX_OK) size = SizeOfPixelFormat(code);
        return status;
    });
}

int GetMotorDirStep(uint32_t& dir, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name, [&] { return LV800_ReadMotorDirection(dir, s); });
}

int SetLedBrightStep(uint8_t level, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name, [&] { return LV800_SetLedBrightness(level, s); });
}

int SetAdcParam0Step(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                     Lv800State& s) {
    return LV800_SetAdcParam0({gain, offset, bright, contrast}, s);
}

int GetAdcParam0Step(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                     Lv800State& s) {
    return ReadInto(LV800_GetAdcParam0, gain, offset, bright, contrast, s);
}

int SetAdcConfigStep(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                     Lv800State& s) {
    return LV800_SetAdcConfig({rlevel, speed, threshold0, threshold1}, s);
}

int GetAdcConfigStep(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                     Lv800State& s) {
    return ReadInto(LV800_GetAdcConfig, rlevel, speed, threshold0, threshold1, s);
}

int LV800_VQ_PixelDataSize(uint32_t size) {
    return SetPixelDataSizeStep(size, "LV800_VQ_PixelDataSize", g_lv800);
}

// The pointer is dereferenced before the scanner-on test, so it must be valid even when the call
// is going to be refused. The same holds for LV800_VQ_GetMotorDir.
int LV800_VQ_GetPixelDataSize(uint32_t* size) {
    return GetPixelDataSizeStep(*size, "LV800_VQ_GetPixelDataSize", g_lv800);
}

int LV800_VQ_SetLineNumber(uint32_t lines) {
    return WhenScannerOn(g_lv800, "LV800_VQ_SetLineNumber",
                         [&] { return LV800_SetLineCount(lines, g_lv800); });
}

int LV800_VQ_GetLineNumber(uint32_t* lines) {
    return WhenScannerOn(g_lv800, "LV800_VQ_GetLineNumber",
                         [&] { return LV800_GetLineCount(*lines, g_lv800); });
}

int LV800_VQ_SetMotorDir(uint32_t dir) {
    return WhenScannerOn(g_lv800, "LV800_VQ_SetMotorDir", [&] {
        return LV800_SetMotorDirection(static_cast<int32_t>(dir), g_lv800);
    });
}

int LV800_VQ_GetMotorDir(uint32_t* dir) {
    return GetMotorDirStep(*dir, "LV800_VQ_GetMotorDir", g_lv800);
}

// The ADC entries work with the scanner off.
int LV800_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam0Step(gain, offset, bright, contrast, g_lv800);
}

int LV800_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam0Step(gain, offset, bright, contrast, g_lv800);
}

int LV800_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfigStep(rlevel, speed, threshold0, threshold1, g_lv800);
}

int LV800_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return GetAdcConfigStep(rlevel, speed, threshold0, threshold1, g_lv800);
}

int LV800_VQ_SetLedBright(uint8_t level) {
    return SetLedBrightStep(level, "LV800_VQ_SetLedBright", g_lv800);
}

int LV800_VQ_LEDOn() {
    return WhenScannerOn(g_lv800, "LV800_VQ_LEDOn", [] {
        // Sends and stores the cached brightness before switching the LED on; if that fails, the
        // LED request is not sent.
        if (const int status = LV800_SetLedBrightness(g_lv800.led_bright, g_lv800)) return status;
        return LV800_SetLedState(kLedOn, g_lv800);
    });
}

int LV800_VQ_LEDOff() {
    return WhenScannerOn(g_lv800, "LV800_VQ_LEDOn",
                         [] { return LV800_SetLedState(kLedOff, g_lv800); });
}

// The resolution table's entry. The scanner has one resolution; the request still goes out
// (and needs the scanner on).
int LV800_VQ_SetImageDPI(uint32_t dpi) {
    // Checked before the scanner-on test, so a value other than 200 answers out of range even
    // while the scanner is off.
    if (dpi != kOnlyDpi) return TOLMARIX_OUT_OF_RANGE;
    return LV800_KM_SetDPI(kOnlyDpi, g_lv800);
}

int LV800_VQ_GetLedBright(uint8_t* level) {
    return WhenScannerOn(g_lv800, "LV800_VQ_GetLedBright",
                         [&] { return LV800_ReadLedBrightness(*level, g_lv800); });
}

int LV800_VQ_LedStatus(uint8_t value) {
    // The value goes out as given, in the same request that LV800_VQ_LEDOn sends with 16 and
    // LV800_VQ_LEDOff with 0.
    return WhenScannerOn(g_lv800, "LV800_VQ_LedStatus",
                         [&] { return LV800_SetLedState(value, g_lv800); });
}

int LV800_VQ_DefaultSetting() {
    return WhenScannerOn(g_lv800, "LV800_VQ_DefaultSetting",
                         [] { return LV800_FactorySetting(g_lv800); });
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
    // Both thresholds take the one value; LV800_VQ_SetAdcConfig is the way to set them apart.
    return WriteFields("LV800_VQ_SetThreshold", &AdcCache::config, {kThreshold0, kThreshold1},
                       threshold);
}

int LV800_VQ_GetAdcSpeed(uint32_t* speed) {
    const int status = ReadOneField("LV800_VQ_GetAdcSpeed", LV800_GetAdcConfig, kSpeed, speed);
    if (status == TOLMARIX_OK && g_lv800.log_enabled)
        std::printf("LV800_VQ_GetAdcSpeed : succeeded\n");
    return status;
}

int LV800_VQ_GetGain(uint8_t* gain) {
    return ReadOneField("LV800_VQ_GetGain", LV800_GetAdcParam0, kGain, gain);
}

int LV800_VQ_GetOffset(uint8_t* offset) {
    return ReadOneField("LV800_VQ_GetOffset", LV800_GetAdcParam0, kOffset, offset);
}

int LV800_VQ_GetThreshold(uint8_t* threshold) {
    // Reports the first threshold only, which need not equal the second after
    // LV800_VQ_SetAdcConfig.
    return ReadOneField("LV800_VQ_GetThreshold", LV800_GetAdcConfig, kThreshold0, threshold);
}

int LV800_VQ_GetUSBSpeed(uint8_t* speed) {
    return WhenScannerOn(g_lv800, "LV800_VQ_GetUSBSpeed",
                         [&] { return LV800_ReadUsbSpeed(*speed, g_lv800); });
}

int LV800_VQ_SetMotorSpeed(uint16_t speed) {
    return WhenScannerOn(g_lv800, "LV800_VQ_SetMotorSpeed",
                         [&] { return LV800_SetMotorSpeedIndex(speed, g_lv800); });
}

// Reports the speed cached in the state; nothing is asked of the device, though the scanner must
// be on.
int LV800_VQ_GetMotorSpeed(uint32_t* speed) {
    return WhenScannerOn(g_lv800, "LV800_VQ_SetMotorSpeed", [&] {
        *speed = g_lv800.motor_speed;
        return TOLMARIX_OK;
    });
}

// Needs no WhenScannerOn because LV800_SetHVTime tests the flag itself.
int LV800_SetHVTimeEntry(uint32_t a, uint32_t b) { return LV800_SetHVTime(a, b, g_lv800); }

// Works with the scanner off, as it only reads a global. LV800_KM_SetDPI updates that global just
// for variants with dpi_sets_image_resolution.
int LV800_VQ_GetImageDPI(int* dpi) {
    *dpi = g_imageDpi;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::lv800
