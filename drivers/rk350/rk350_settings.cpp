/*
 * Reads and writes the scan settings on the device and keeps a copy of most of them in the driver
 * state for the scans to use. Motor speed, direction and LED brightness share one request and so
 * pass through SendMotorLed. A kept value changes only after its request has succeeded, which
 * keeps the copy in step with the device. SetImageDpi is the widest operation: a new resolution
 * brings its own brightness, thresholds, motor speed, delay and margins, and a change of the use
 * option sends them again.
 */
#include "drivers/rk350/rk350_settings.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_requests.h"

namespace tolmarix::rk350 {

int SendMotorLed(std::optional<uint16_t> speed, std::optional<uint8_t> dir,
                 std::optional<uint8_t> led) {
    // The write carries all three values, so those the caller leaves out are read from the device
    // and sent back unchanged. Setting speed 8 alone sends 8 with the direction and brightness
    // just read. If the read fails nothing is written, since the missing values would be unknown.
    TriAdcParamBlock b;
    if (Cmd1_ReadTriAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    return FromCommand(Cmd1_WriteMotorLed3(speed.value_or(b.Scan_motor_speed),
                                           dir.value_or(b.Scan_motor_dir),
                                           led.value_or(b.Led_bright)));
}

int RK350_SetMotorSpeed(uint32_t speed, Rk350State& s) {
    // The request has 16 bits for the speed: 0x10008 is sent, and kept, as 8.
    const auto low = static_cast<uint16_t>(speed & 0xFFFF);
    if (const int r = SendMotorLed(low, std::nullopt, std::nullopt); r != TOLMARIX_OK) return r;
    s.written_motor_speed = low;
    return TOLMARIX_OK;
}

// Answers from the state without a request: the last speed that was written successfully, which
// may be one a scan has set.
int RK350_GetMotorSpeed(uint32_t* speed, const Rk350State& s) {
    *speed = s.written_motor_speed;
    return TOLMARIX_OK;
}

int RK350_SetMotorDir(uint32_t dir, Rk350State& s) {
    // Only the low byte counts, so 0x101 is sent and kept as 1.
    const auto low = static_cast<uint8_t>(dir & 0xFF);
    if (const int r = SendMotorLed(std::nullopt, low, std::nullopt); r != TOLMARIX_OK) return r;
    s.motor_dir = low;
    return TOLMARIX_OK;
}

// Unlike the speed, the direction is read from the device; the kept copy is not updated, and the
// caller's value stays as it was when the read fails.
int RK350_GetMotorDir(uint32_t* dir) {
    TriAdcParamBlock b;
    if (Cmd1_ReadTriAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    *dir = b.Scan_motor_dir;
    return TOLMARIX_OK;
}

int RK350_SetLedBright(uint8_t led, Rk350State& s) {
    if (const int r = SendMotorLed(std::nullopt, std::nullopt, led); r != TOLMARIX_OK) return r;
    // A brightness change is also saved among the device's stored settings, and so is the one sent
    // at the beginning of each file or buffer scan. The kept value follows only when both requests
    // worked.
    if (Cmd1_SaveDefaultSetting() != 1) return TOLMARIX_DEVICE_ERROR;
    s.led_bright = led;
    return TOLMARIX_OK;
}

int RK350_GetLedBright(uint8_t* led) {
    TriAdcParamBlock b;
    if (Cmd1_ReadTriAdcParamBlock(b) != 1) return TOLMARIX_DEVICE_ERROR;
    *led = b.Led_bright;
    return TOLMARIX_OK;
}

int RK350_SetLamp(uint8_t value) { return FromCommand(Cmd1_SetLed(value)); }

// A variant whose pixel size is already a code sends the low byte of the argument as it is; for
// the others the number of bits is first translated into a code.
int RK350_SetPixelFormat(uint32_t bits, const Variant& v, Rk350State& s) {
    const uint8_t code =
        v.pixel_size_is_code ? static_cast<uint8_t>(bits & 0xFF) : rk220::PixelCodeForBits(bits);
    return SetPixelFormat(code, s);
}

int SetPixelFormat(uint8_t code, Rk350State& s) {
    if (Cmd1_WritePixelDataSize(code) != 1) return TOLMARIX_DEVICE_ERROR;
    s.pixel_code = code;
    return TOLMARIX_OK;
}

int SetPixelDataSize(uint32_t bits, const Variant& v, Rk350State& s) {
    if (g_scannerOn == 0) {
        LogRefusal(s, v.set_pixel_size_name);
        return TOLMARIX_SCANNER_OFF;
    }
    return RK350_SetPixelFormat(bits, v, s);
}

// With the scanner off the caller's value is left alone. Past that test it is set to 0 first, so a
// failed read leaves 0 there and not an old depth.
int GetPixelDataSize(uint32_t* bits, const Variant& v, Rk350State& s) {
    if (g_scannerOn == 0) {
        LogRefusal(s, v.get_pixel_size_name);
        return TOLMARIX_SCANNER_OFF;
    }
    *bits = 0;
    return RK350_ReadPixelFormat(bits, v, s);
}

int RK350_ReadPixelFormat(uint32_t* bits, const Variant& v, Rk350State& s) {
    uint8_t code = 0;
    if (Cmd1_ReadPixelDataSize(code) != 1) return TOLMARIX_DEVICE_ERROR;
    if (v.pixel_size_is_code) {
        // For such a variant the caller gets the raw code back, the same kind of value it passes
        // to the setter, and no code is refused.
        s.pixel_code = code;
        *bits = code;
        return TOLMARIX_OK;
    }
    // A code without a pixel size would leave the caller a depth no scan delivers.
    const auto size = rk220::BitsForPixelCode(code);
    if (!size) return TOLMARIX_DEVICE_ERROR;
    s.pixel_code = code;
    *bits = *size;
    return TOLMARIX_OK;
}

// Tested unsigned: a value with the top bit set would reach the device as its low 16 bits and
// make every buffer scan claim up to 65535 rows of the caller's buffer.
int RK350_SetLineNumber(uint32_t lines, Rk350State& s) {
    if (lines > kMaxLineNumber) return TOLMARIX_OUT_OF_RANGE;
    if (Cmd1_WriteLineNumber(lines) != 1) return TOLMARIX_DEVICE_ERROR;
    s.line_number = static_cast<uint16_t>(lines);
    return TOLMARIX_OK;
}

int RK350_SetScanWidth(uint32_t width, Rk350State& s) {
    return rk220::SendScanWidth(width, s.scan_width) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK350_GetScanWidth(uint32_t* width, Rk350State& s) {
    return rk220::FetchScanWidth(*width, s.scan_width) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK350_GetLineNumber(uint32_t* lines, Rk350State& s) {
    uint32_t n = 0;
    if (Cmd1_ReadLineNumber(n) != 1) return TOLMARIX_DEVICE_ERROR;
    // The read also refreshes the kept line number, which is the row count of the next scans.
    s.line_number = static_cast<uint16_t>(n);
    *lines = n;
    return TOLMARIX_OK;
}

int RK350_Command189(uint32_t value) { return FromCommand(Cmd1_WriteHDelay(value)); }
int RK350_SendDpiPair(uint32_t a, uint32_t b) { return FromCommand(Cmd1_WriteMargin(a, b)); }
int RK350_SendDPI(uint32_t dpi) { return FromCommand(Cmd1_WriteDpi(dpi)); }

// The resolution comes from the host's global, so no request is sent and it cannot fail.
int RK350_GetImageDPI(uint32_t* dpi) {
    *dpi = static_cast<uint32_t>(g_imageDpi);
    return TOLMARIX_OK;
}

bool IsScanResolution(uint32_t dpi) { return dpi == 100 || dpi == 200 || dpi == 300; }

// Once the device has taken the resolution the answer is 0, whatever the requests that follow it
// answer. A resolution other than 100, 200 or 300 is refused before anything is sent or changed.
int SetImageDpi(uint32_t dpi, const Variant& v, Rk350State& s) {
    if (!IsScanResolution(dpi)) return TOLMARIX_OUT_OF_RANGE;
    // The device did not take the resolution: the reader must not take its row width from it.
    if (RK350_SendDPI(dpi) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    g_imageDpi = static_cast<int>(dpi);
    AdcConfig config = s.adc_config;  // what goes back when the device's cannot be read
    GetAdcConfig(config, s);
    // The row depends on the driver state as well as on the resolution, so the state must be up to
    // date before this call.
    const ResolutionRow row = v.resolution_row(s, static_cast<int>(dpi));
    RK350_SetLedBright(row.led, s);
    // Only the thresholds come from the row, one value for both; the level and speed go back as
    // they were read.
    SetAdcConfig({config.rlevel, config.speed, row.threshold, row.threshold}, s);
    // Kept before the speed is sent, so the next scan's SendSpeedCode uses this resolution's code
    // even if the request below fails.
    if (v.has_speed_code) s.motor_speed_code = row.motor_speed;
    RK350_SetMotorSpeed(row.motor_speed, s);
    RK350_Command189(row.hdelay);
    RK350_SendDpiPair(row.margins[0], row.margins[1]);
    return TOLMARIX_OK;
}

int RK350_SetUseOption(uint32_t a, uint32_t b, const Variant& v, Rk350State& s) {
    if (Cmd1_WriteUseOption(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    // Stored before SetImageDpi runs, because that picks its row from this state. Its own answer
    // is dropped: the result tells only whether the use option was written.
    s.use_option = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
    SetImageDpi(static_cast<uint32_t>(g_imageDpi), v, s);
    return TOLMARIX_OK;
}

// The RK350's entries.
int RK350_VQ_SetImageDPI(uint32_t dpi) { return SetImageDpi(dpi, kRk350Variant, g_rk350); }

int RK350_VQ_PixelDataSize(uint32_t bits) {
    return SetPixelDataSize(bits, kRk350Variant, g_rk350);
}

int RK350_VQ_GetPixelDataSize(uint32_t* bits) {
    return GetPixelDataSize(bits, kRk350Variant, g_rk350);
}

int RK350_VQ_SetLineNumber(uint32_t n) { return RK350_SetLineNumber(n, g_rk350); }
int RK350_VQ_GetLineNumber(uint32_t* n) { return RK350_GetLineNumber(n, g_rk350); }
int RK350_VQ_SetMotorDir(uint32_t dir) { return RK350_SetMotorDir(dir, g_rk350); }
int RK350_VQ_GetMotorDir(uint32_t* dir) { return RK350_GetMotorDir(dir); }
int RK350_VQ_SetLedBright(uint8_t v) { return RK350_SetLedBright(v, g_rk350); }
int RK350_VQ_LEDOn() { return RK350_SetLamp(kLampOn); }
int RK350_VQ_LEDOff() { return RK350_SetLamp(kLampOff); }

// The three setters differ only in the set number, 0 to 2. The four bytes are passed by position,
// so their order must stay gain, offset, bright, contrast, as in the getters below.
int RK350_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(0, {gain, offset, bright, contrast}, g_rk350);
}
int RK350_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(1, {gain, offset, bright, contrast}, g_rk350);
}
int RK350_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcSet(2, {gain, offset, bright, contrast}, g_rk350);
}
int RK350_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(0, gain, offset, bright, contrast, g_rk350);
}
int RK350_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(1, gain, offset, bright, contrast, g_rk350);
}
int RK350_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcSetInto(2, gain, offset, bright, contrast, g_rk350);
}

// Here too the values are matched by position: level, speed, then the two thresholds, which can
// differ here, while SetImageDpi makes them equal.
int RK350_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfig({rlevel, speed, threshold0, threshold1}, g_rk350);
}

int RK350_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1) {
    return GetAdcConfigInto(rlevel, speed, threshold0, threshold1, g_rk350);
}

}  // namespace tolmarix::rk350
