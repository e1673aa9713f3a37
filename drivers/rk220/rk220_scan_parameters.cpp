/*
 * Moves settings between the caller, the device and the copy kept in Rk220State. The four-byte ADC
 * groups share one read helper and one write helper driven by descriptors, while motor speed,
 * direction and LED brightness travel in a single request and are merged with the device's own
 * values before it is sent. The ADC, motor and LED setters change the cache only after their
 * requests have succeeded, and the known flags record which values it really holds until
 * CompleteAdcCache fills the rest. SetImageResolution chains several of these setters, and the
 * RK220_VQ entries bind the shared functions to g_rk220.
 */
#include "drivers/rk220/rk220_scan_parameters.h"

#include <array>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {


// ---- the parameter block and the ADC cache ----

namespace {

// A group of four byte fields of the block, the request that writes it, whether request 0x71
// follows, and its known flag in the cache.
struct AdcGroup {
    // One order serves three uses: entry i names the block field, the i-th argument of `send` and
    // the i-th value or pointer of the public get and set functions. Reordering the entries alone
    // would cache a value under the wrong field.
    std::array<uint8_t AdcParamBlock::*, 4> field;
    int (*send)(uint8_t, uint8_t, uint8_t, uint8_t);
    bool save;
    // A member pointer rather than a flag, so one constant descriptor works on the cache of
    // whichever Rk220State is passed in.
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

// Copies the group's four fields and nothing else, so `from` may be a block in which only those
// four are filled, as SetGroup passes it. The flag is raised here together with the values, which
// keeps CompleteAdcCache from overwriting them later.
void TakeGroup(Rk220State& s, const AdcGroup& g, const AdcParamBlock& from) {
    for (auto field : g.field) s.adc.*field = from.*field;
    s.known.*g.known = true;
}

// Asks the device even when the group is already known, so the cache is refreshed by each
// successful get. The four pointers are written without a null test, and none is written when the
// read fails.
int GetGroup(Rk220State& s, const AdcGroup& g, const std::array<uint8_t*, 4>& out) {
    AdcParamBlock block;
    if (Cmd1_ReadAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    TakeGroup(s, g, block);
    for (size_t i = 0; i < out.size(); ++i) *out[i] = block.*g.field[i];
    return TOLMARIX_OK;
}

int SetGroup(Rk220State& s, const AdcGroup& g, const std::array<uint8_t, 4>& v) {
    // The values must reach the device before request 0x71, which makes the settings in effect the
    // stored defaults. A failure of either request returns before TakeGroup, leaving the cached
    // values and the known flag as they were.
    if (g.send(v[0], v[1], v[2], v[3]) != 1) return TOLMARIX_DEVICE_ERROR;
    if (g.save && Cmd1_SaveDefaultSetting() != 1) return TOLMARIX_DEVICE_ERROR;
    AdcParamBlock values;
    // Only the group's four fields are filled in. With kSide0, v[2] lands in Adc_bright0, and
    // TakeGroup then copies the same four into the state.
    for (size_t i = 0; i < v.size(); ++i) values.*g.field[i] = v[i];
    TakeGroup(s, g, values);
    return TOLMARIX_OK;
}

}  // namespace

int GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1, Rk220State& s) {
    return GetGroup(s, kConfig, {rlevel, speed, threshold0, threshold1});
}

int SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                          Rk220State& s) {
    return SetGroup(s, kConfig, {rlevel, speed, threshold0, threshold1});
}

int GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                          Rk220State& s) {
    return GetGroup(s, kSide0, {gain, offset, bright, contrast});
}

int SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                          Rk220State& s) {
    return SetGroup(s, kSide0, {gain, offset, bright, contrast});
}

int GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                          Rk220State& s) {
    return GetGroup(s, kSide1, {gain, offset, bright, contrast});
}

int SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                          Rk220State& s) {
    return SetGroup(s, kSide1, {gain, offset, bright, contrast});
}

// Request 0x65 carries speed, direction and LED brightness together, so changing one means
// resending the other two. They come from the device and not from the cache, which may not know
// them yet. If the device reports speed 3400, direction 1 and LED 80, a call with only led = 120
// sends 3400, 1, 120. A given 0 counts as a value and is sent; only nullopt selects the device's
// own.
int SendMotorLedFromDevice(std::optional<uint16_t> speed, std::optional<uint8_t> dir,
                           std::optional<uint8_t> led) {
    AdcParamBlock b;
    if (Cmd1_ReadAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    return FromCommand(Cmd1_WriteMotorLed(speed.value_or(b.Scan_motor_speed),
                                          dir.value_or(b.Scan_motor_dir),
                                          led.value_or(b.Led_bright)));
}

int SetLedBright(uint8_t led, Rk220State& s) {
    if (const int r = SendMotorLedFromDevice(std::nullopt, std::nullopt, led); r != TOLMARIX_OK)
        return r;
    // Unlike the speed and direction setters, this one also stores the setting, and it updates the
    // cache only once that has succeeded too.
    if (Cmd1_SaveDefaultSetting() != 1) return TOLMARIX_DEVICE_ERROR;
    s.adc.Led_bright = led;
    s.known.led = true;
    return TOLMARIX_OK;
}

// Reads the device directly and leaves the cached brightness and its flag alone.
int RK220_GetLedBright(uint8_t* led) {
    AdcParamBlock b;
    if (Cmd1_ReadAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    *led = b.Led_bright;
    return TOLMARIX_OK;
}

// A known value wins over what the device reports now. If only the LED was set, to 120, and the
// block says 80, the cache keeps 120 and takes the remaining values from the block.
int CompleteAdcCache(Rk220State& s) {
    if (s.known.all()) return TOLMARIX_OK;
    AdcParamBlock b;
    if (Cmd1_ReadAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    for (const AdcGroup* g : {&kConfig, &kSide0, &kSide1})
        if (!(s.known.*g->known)) TakeGroup(s, *g, b);
    if (!s.known.motor_speed) s.adc.Scan_motor_speed = b.Scan_motor_speed;
    if (!s.known.motor_dir) s.adc.Scan_motor_dir = b.Scan_motor_dir;
    if (!s.known.led) s.adc.Led_bright = b.Led_bright;
    // The flags go up after the three tests above, which need their old values; the ADC groups had
    // theirs raised in TakeGroup.
    s.known.motor_speed = s.known.motor_dir = s.known.led = true;
    return TOLMARIX_OK;
}

int RK220_SetAdcGainOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_SetAdcOffsetOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_SetAdcThresholdOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_SendAdcThresholdOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_ReadAdcThresholdOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_GetAdcGainOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_GetAdcOffsetOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220_GetAdcThresholdOld(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }

// ---- resolution and motor speeds ----

bool IsScanResolution(int resolution) {
    return resolution == 200 || resolution == 158 || resolution == 100;
}

// Tests for 100 alone, so the resolution has to have passed IsScanResolution first; any other
// number would get 20.
uint16_t LineDelayFor(int resolution) { return resolution == 100 ? 15 : 20; }

int SetImageResolution(int resolution, Rk220State& s, const Variant& v) {
    if (!IsScanResolution(resolution)) return TOLMARIX_OUT_OF_RANGE;
    // The device did not take the resolution: nothing else may claim it.
    if (RK220_KM_SetDPI(static_cast<uint32_t>(resolution)) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;
    // Set before the later requests, so it names the resolution the device accepted even when one
    // of them fails. SetScanMotorSpeed picks its speed by this value.
    g_imageDpi = resolution;
    bool ok = true;
    // A variant without a table, or a table without a row for this state and resolution, skips the
    // block: delay, motor speed and LED stay as they are and the margin pair already in the state
    // is sent.
    if (const auto row = v.resolution_row != nullptr ? v.resolution_row(s, resolution)
                                                   : std::nullopt) {
        // The compound assignment evaluates its right side even when `ok` is already false, so one
        // failed request does not hold back the following ones. Replacing it with a
        // short-circuiting && would change that.
        ok &= RK220_KM_HDelay(LineDelayFor(resolution)) == TOLMARIX_OK;
        ok &= RK220_SetMotorSpeed(row->motor_speed, s) == TOLMARIX_OK;
        if (row->led) ok &= SetLedBright(*row->led, s) == TOLMARIX_OK;
        // Has to come before the margin request below, which reads the pair from the state.
        s.dpi_pair = row->margins;
    }
    ok &= RK220_KM_SetMargine(static_cast<uint32_t>(s.dpi_pair[0]),
                              static_cast<uint32_t>(s.dpi_pair[1])) == TOLMARIX_OK;
    return ok ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

// The upper half of `speed` is dropped before sending and caching: 0x10D48 becomes 0x0D48, which
// is 3400.
int RK220_SetMotorSpeed(uint32_t speed, Rk220State& s) {
    const auto low = static_cast<uint16_t>(speed & 0xFFFF);
    if (const int r = SendMotorLedFromDevice(low, std::nullopt, std::nullopt); r != TOLMARIX_OK)
        return r;
    s.adc.Scan_motor_speed = low;
    s.known.motor_speed = true;
    return TOLMARIX_OK;
}

int SetHeadMoveSpeed(int a, int b, Rk220State& s) {
    s.tph_move_speed = {a, b};
    return FromCommand(Cmd1_WriteTphMoveSpeed(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
}

// These wrappers send and translate the answer but keep nothing. Calling RK220_KM_SetDPI directly
// leaves g_imageDpi unchanged, and RK220_KM_SetMargine leaves dpi_pair unchanged;
// SetImageResolution keeps them in step.
int RK220_KM_SetDPI(uint32_t value) { return FromCommand(Cmd1_WriteDpi(value)); }
int RK220_KM_HDelay(uint32_t value) { return FromCommand(Cmd1_WriteHDelay(value)); }
int RK220_KM_SetMargine(uint32_t first, uint32_t second) {
    return FromCommand(Cmd1_WriteMargin(first, second));
}
int RK220_KM_RDelay(uint32_t value) { return FromCommand(Cmd1_WriteRDelay(value)); }

int RK220_GetImageDPI(int* resolution) {
    *resolution = g_imageDpi;
    return TOLMARIX_OK;
}

// The version byte selects the form of the request, so fw_version must be filled in before the
// call. The pair is kept as signed numbers: 0xFFFFFFFF is stored as -1.
int RK220_SetUseOption(uint32_t a, uint32_t b, Rk220State& s) {
    const bool old_form = s.fw_version == 0x8A || s.fw_version == 0x8C;
    const int result = old_form ? Cmd1_WriteUseOptionOld(a, b) : Cmd1_WriteUseOption(a, b);
    if (result != 1) return TOLMARIX_DEVICE_ERROR;
    s.use_option = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
    return TOLMARIX_OK;
}

// ---- the scan parameters the device keeps ----

int SetPixelDataSize(uint32_t bits, Rk220State& s) {
    const uint8_t code = PixelCodeForBits(bits);
    if (Cmd1_WritePixelDataSize(code) != 1) return TOLMARIX_DEVICE_ERROR;
    s.pixel_format = code;
    return TOLMARIX_OK;
}

int GetPixelDataSize(uint32_t* bits, Rk220State& s) {
    uint8_t PxlFmt = 0;
    if (Cmd1_ReadPixelDataSize(PxlFmt) != 1) return TOLMARIX_DEVICE_ERROR;
    // A code without a pixel size would leave the caller without a value and the scans
    // without a line layout.
    const auto size = BitsForPixelCode(PxlFmt);
    // Tested before the cache is touched, so a reported code of 3 leaves the previous pixel_format
    // in place.
    if (!size) return TOLMARIX_DEVICE_ERROR;
    s.pixel_format = PxlFmt;
    *bits = *size;
    return TOLMARIX_OK;
}

int SetLineNumber(uint32_t lines, Rk220State& s) {
    if (Cmd1_WriteLineNumber(lines) != 1) return TOLMARIX_DEVICE_ERROR;
    // The cached number is 16 bits wide, so 70000 is kept as 4464.
    s.line_number = static_cast<uint16_t>(lines & 0xFFFF);
    return TOLMARIX_OK;
}

int ReadLineNumber(uint32_t* lines) {
    uint32_t ScanLines = 0;
    if (Cmd1_ReadLineNumber(ScanLines) != 1) return TOLMARIX_DEVICE_ERROR;
    *lines = ScanLines;
    return TOLMARIX_OK;
}

int SetMotorDir(uint32_t direction, Rk220State& s) {
    const auto dir = static_cast<uint8_t>(direction & 0xFF);
    if (const int r = SendMotorLedFromDevice(std::nullopt, dir, std::nullopt); r != TOLMARIX_OK)
        return r;
    s.adc.Scan_motor_dir = dir;
    s.known.motor_dir = true;
    return TOLMARIX_OK;
}

int ReadMotorDir(uint32_t* direction) {
    AdcParamBlock block;
    if (Cmd1_ReadAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    *direction = block.Scan_motor_dir;
    return TOLMARIX_OK;
}

// Turns the shared helper's true or false into this driver's codes; the width is kept in the state
// passed in.
int RK220_SetScanWidth(uint32_t width, Rk220State& s) {
    return SendScanWidth(width, s.scan_width) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK220_GetScanWidth(uint32_t* width, Rk220State& s) {
    return FetchScanWidth(*width, s.scan_width) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK220_KM_FlashWrite(std::span<const uint8_t> buffer, uint32_t address, uint32_t length) {
    // Tested before anything is sent, so the transfer cannot run past the end of the span. A
    // longer buffer is accepted, with `length` deciding how much is used.
    if (buffer.size() < length) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(WriteFlashPage(kCommandSet1Buffers, buffer, address, length));
}

int RK220_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length) {
    if (buffer.size() < length) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(ReadFlashPage(kCommandSet1Buffers, buffer, address, length, Usb_BulkRead));
}

// ---- the RK220's entries ----

int RK220_VQ_SetImageDPI(int resolution) {
    // The shared function behaves as the RK220 through these two arguments: the state it updates
    // and the variant that supplies the resolution table.
    return SetImageResolution(resolution, g_rk220, kRk220Variant);
}
int RK220_VQ_SetTPHMoveSpeed(int a, int b) { return SetHeadMoveSpeed(a, b, g_rk220); }
int RK220_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return GetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220);
}
int RK220_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfig(rlevel, speed, threshold0, threshold1, g_rk220);
}
int RK220_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam0(gain, offset, bright, contrast, g_rk220);
}
int RK220_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam0(gain, offset, bright, contrast, g_rk220);
}
int RK220_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam1(gain, offset, bright, contrast, g_rk220);
}
int RK220_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam1(gain, offset, bright, contrast, g_rk220);
}
int RK220_VQ_SetLedBright(uint8_t level) { return SetLedBright(level, g_rk220); }
int RK220_VQ_SetPixelDataSize(uint32_t bits) { return SetPixelDataSize(bits, g_rk220); }
int RK220_VQ_GetPixelDataSize(uint32_t* bits) { return GetPixelDataSize(bits, g_rk220); }
int RK220_VQ_SetLineNumber(uint32_t lines) { return SetLineNumber(lines, g_rk220); }
int RK220_VQ_GetLineNumber(uint32_t* lines) { return ReadLineNumber(lines); }
int RK220_VQ_SetMotorDir(uint32_t direction) { return SetMotorDir(direction, g_rk220); }
int RK220_VQ_GetMotorDir(uint32_t* direction) { return ReadMotorDir(direction); }

int RK220_MotorStop() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const int result = Cmd1_MotorStop();
    // Cleared between the request and the answer, so a failed stop is still reported but
    // ScanPreconditions no longer refuses a scan because of the motor.
    g_motorRunning = 0;
    return FromCommand(result);
}

// `kept` is the calling driver's own cache field, passed by reference so that the helper needs no
// knowledge of the state's type. It changes only on success.
bool SendScanWidth(uint32_t width, uint16_t& kept) {
    if (Cmd1_WriteScanWidth(width) != 1) return false;
    kept = static_cast<uint16_t>(width);
    return true;
}

bool FetchScanWidth(uint32_t& width, uint16_t& kept) {
    uint32_t read = 0;
    if (Cmd1_ReadScanWidth(read) != 1) return false;
    // The cache takes the low 16 bits while the caller receives the full number: a reported 70000
    // gives 4464 in `kept` and 70000 in `width`.
    kept = static_cast<uint16_t>(read);
    width = read;
    return true;
}

int RK220_MotorStart() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_OK;
    // From here on ScanPreconditions answers that the motor is running, until RK220_MotorStop
    // clears the flag.
    g_motorRunning = 1;
    return FromCommand(Cmd1_MotorStart());
}

// Neither tests nor sets the motor-running flag, so it does not make ScanPreconditions refuse a
// scan.
int RK220_MotorGo(uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_MotorGo(value));
}

}  // namespace tolmarix::rk220
