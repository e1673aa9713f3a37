// The RK220K's settings: the colour configuration (ADC parameters, colour thresholds, LED levels
// and motor direction), the resolution, the scan parameters and the options. None of the colour
// configuration's entries tests the scanner-on flag. Every write of an ADC group, a threshold set
// or an LED level is stored as the device's default (request 0x71), and a cache takes the new
// value only once both requests went through.
#include "drivers/rk220k/rk220k_settings.h"

#include <algorithm>
#include <array>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "drivers/rk220/rk220_serial.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

namespace {
// Request 0xF4 carries the speed code and the direction; its LED byte is unused here.
constexpr uint8_t kNoLed = 0;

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
}  // namespace

// The colour configuration.

int ReadColorConfig(ColorConfigBlock& block) {
    std::array<uint8_t, kColorConfigBlockBytes> bytes{};
    if (Cmd1_ReadColorConfigBlock(bytes) != 1) return TOLMARIX_DEVICE_ERROR;
    block = DecodeColorConfigBlock(bytes);
    return TOLMARIX_OK;
}

int WriteMotorSettings(uint8_t speed, uint8_t dir) {
    return Cmd1_WriteMotorLed3(speed, dir, kNoLed);
}

int RK220K_SetScanMotorSpeed(uint32_t code) {
    ColorConfigBlock block;
    if (ReadColorConfig(block) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    const auto speed = static_cast<uint8_t>(code);
    if (WriteMotorSettings(speed, block.motor_dir) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.motor_speed_code = speed;
    return TOLMARIX_OK;
}

int RK220K_GetScanMotorSpeed(uint32_t* code) {
    *code = g_rk220k.motor_speed_code;
    return TOLMARIX_OK;
}

int RK220K_SetTPHMoveSpeed(uint32_t first) {
    if (Cmd1_WriteTphMoveSpeed(first, g_rk220k.tph_move_speed[1]) != 1)
        return TOLMARIX_DEVICE_ERROR;
    g_rk220k.tph_move_speed[0] = first;
    return TOLMARIX_OK;
}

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

// The resolution.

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

int RK220K_KM_SetDPI(uint32_t dpi) { return FromCommand(Cmd1_WriteDpi(dpi)); }
int RK220K_KM_HDelay(uint32_t value) { return FromCommand(Cmd1_WriteHDelay(value)); }
int RK220K_KM_RDelay(uint32_t value) { return FromCommand(Cmd1_WriteRDelay(value)); }
int RK220K_KM_BDelay(uint32_t value) { return FromCommand(Cmd1_WriteBDelay(value)); }
int RK220K_KM_SetMargine(uint32_t a, uint32_t b) { return FromCommand(Cmd1_WriteMargin(a, b)); }

int RK220K_GetImageDPI(uint32_t* dpi) {
    *dpi = static_cast<uint32_t>(g_imageDpi);
    return TOLMARIX_OK;
}

// The scan parameters.

int RK220K_VQ_SetPixelDataSize(uint32_t bits) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    return RK220K_SetPixelFormat(bits);
}

// The caller holds 0 unless the device's format arrives.
int RK220K_VQ_GetPixelDataSize(uint32_t* bits) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    *bits = 0;
    return RK220K_ReadPixelFormat(bits);
}

// The device is told at most 10000 lines, while the driver keeps the line number plus 246; no
// scanner test. A line number whose count would not fit the 16 bits it is kept in answers 8 with
// nothing sent: its count would wrap to a scan of next to no rows.
int RK220K_VQ_SetLineNumber(uint32_t lines) {
    if (lines > kLargestLineNumber) return TOLMARIX_OUT_OF_RANGE;
    const uint32_t device_lines = lines + kExtraDeviceLines;
    if (Cmd1_WriteLineNumber(std::min(device_lines, kMostDeviceLines)) != 1)
        return TOLMARIX_DEVICE_ERROR;
    g_rk220k.device_lines = static_cast<uint16_t>(device_lines);
    g_rk220k.line_number = lines;
    return TOLMARIX_OK;
}

// The caller gets the line number the application set; the device's count replaces the one the
// scans use.
int RK220K_VQ_GetLineNumber(uint32_t* lines) {
    uint32_t device_lines = 0;
    if (Cmd1_ReadLineNumber(device_lines) != 1) return TOLMARIX_DEVICE_ERROR;
    *lines = g_rk220k.line_number;
    g_rk220k.device_lines = static_cast<uint16_t>(device_lines);
    return TOLMARIX_OK;
}

std::optional<uint8_t> PixelFormatFor(uint32_t bits) {
    switch (bits) {
        case 1: return 2;
        case 4: return 1;
        case 8: return 0;
        case 16: return 16;
        case 24: return 24;
        default: return std::nullopt;
    }
}

uint32_t BitsOfFormatCode(uint8_t code) {
    switch (code) {
        case 0: return 8;
        case 1: return 4;
        case 2: return 1;
        default: return code;
    }
}

int RK220K_SetPixelFormat(uint32_t bits) {
    // A size without a format code would leave the device and the readers disagreeing.
    const std::optional<uint8_t> code = PixelFormatFor(bits);
    if (!code) return TOLMARIX_OUT_OF_RANGE;
    if (Cmd1_WritePixelDataSize(*code) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.pixel_format = *code;
    return TOLMARIX_OK;
}

int RK220K_ReadPixelFormat(uint32_t* bits) {
    uint8_t code = 0;
    if (Cmd1_ReadPixelDataSize(code) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.pixel_format = code;
    *bits = BitsOfFormatCode(code);
    return TOLMARIX_OK;
}

int RK220K_SetUseHold(uint32_t value) {
    g_useHold = value != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK220K_GetUseHold(uint32_t* value) {
    *value = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK220K_SetScanWidth(uint32_t width) {
    if (Cmd1_WriteScanWidth(width) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_width = static_cast<uint16_t>(width);
    return TOLMARIX_OK;
}

int RK220K_GetScanWidth(uint32_t* width) {
    uint32_t value = 0;
    if (Cmd1_ReadScanWidth(value) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_width = static_cast<uint16_t>(value);
    *width = value;
    return TOLMARIX_OK;
}

// The options.

int RK220K_VQ_DeskewOption(uint32_t option) {
    g_rk220k.deskew_option = option;
    return TOLMARIX_OK;
}

int RK220K_VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b) {
    if (Cmd1_WriteScanEjectSpeedDir(speed, a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_eject = {speed, a, b};
    return TOLMARIX_OK;
}

// The scan colour and the hold-eject time answer 4 while the scanner is off.
int RK220K_VQ_GetScanColor(uint8_t* mode) {
    uint8_t value = 0;
    if (g_scannerOn == 0 || Cmd1_ReadScanColor(value) != 1) return TOLMARIX_DEVICE_ERROR;
    *mode = value;
    g_rk220k.scan_color = value;
    return TOLMARIX_OK;
}

// Any mode goes to the device; the scans interpret modes 0 to 6.
int RK220K_VQ_SetScanColor(uint8_t mode) {
    if (g_scannerOn == 0 || Cmd1_WriteScanColor(mode) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.scan_color = mode;
    return TOLMARIX_OK;
}

int RK220K_VQ_SetHoldEjectSleepTime(uint32_t time) {
    if (g_scannerOn == 0 || Cmd1_WriteHoldEjectSleepTime(time) != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK220K_VQ_GetSerial(uint8_t* buffer) { return rk220::ReadSerialNumber(buffer); }
int RK220K_VQ_SetSerial(uint8_t* buffer) { return rk220::WriteSerialNumber(buffer); }

// The USB check needs firmware that takes it (7 before anything else) and the scanner on (6).
int RK220K_VQ_SetUsbCheckOption(uint32_t a, uint32_t b) {
    if (g_rk220k.usb_check_supported == 0) return TOLMARIX_NOT_SUPPORTED;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (Cmd1_WriteUsbCheckOption(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.usb_check_option = {a, b};
    return TOLMARIX_OK;
}

int RK220K_VQ_SetUsbCheck() {
    if (g_rk220k.usb_check_supported == 0) return TOLMARIX_NOT_SUPPORTED;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_SendUsbCheck(kUsbCheckValue & 0xFFFF, kUsbCheckValue >> 16));
}

int RK220K_EndUsbCheck() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_EndUsbCheck());
}

int RK220K_SetUseOption(uint32_t a, uint32_t b) {
    if (Cmd1_WriteUseOption(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.use_option = {a, b};
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    return TOLMARIX_OK;
}

int RK220K_ReadTableE0(std::span<uint8_t, kTableE0Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE0(buffer));
}
int RK220K_ReadTableE1(std::span<uint8_t, kTableE1Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE1(buffer));
}
int RK220K_WriteTableSelect(uint32_t value) { return FromCommand(Cmd1_WriteTableSelect(value)); }
int RK220K_ReadTableE2(std::span<uint8_t, kTableE0Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE2(buffer));
}
int RK220K_ReadTableE3(std::span<uint8_t, kTableE1Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE3(buffer));
}

}  // namespace tolmarix::rk220k
