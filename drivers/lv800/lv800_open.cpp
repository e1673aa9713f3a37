/*
 * Brings the device from a fresh link to known settings, and switches the scanner on and off. The
 * open raises the scanner-on flag, sends its requests in a fixed order and fills the state that
 * later calls rely on: firmware word, USB speed, print image geometry and cached ADC groups.
 * Required steps return their status at once, while the geometry and ADC steps near the end are
 * allowed to fail.
 */
#include "drivers/lv800/lv800_open.h"

#include <array>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kOpenModel = 0;
constexpr int32_t kOpenMotorDir = 1;
// The firmware word holds the major byte above the minor one, so this is major 0xB6, minor 0.
constexpr uint32_t kFirstServedWord = 0xB600;
constexpr MarginPair kOpenMargins{350, 100};
constexpr uint32_t kOpenRDelay = 150;
constexpr uint8_t kLedOff = 0;

}  // namespace

int LV800_ScannerOn(Lv800State&) {
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

int LV800_ScannerOff(Lv800State& s) {
    // With the flag already clear no request goes out, so a repeated call does nothing.
    if (g_scannerOn == 0) return TOLMARIX_OK;
    LV800_MotorStop(s);
    LV800_SetLedState(kLedOff, s);
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

int LV800_CloseDevice(Lv800State& s) {
    // The motor and LED requests need the link, so this has to come before Usb_Close.
    LV800_ScannerOff(s);
    Usb_Close();
    return TOLMARIX_OK;
}

int LV800_ReadPrintImageGeometry(Lv800State& s) {
    std::array<uint32_t, 2> rom{}, ram{};
    const int status = StatusOf(s, Cmd2_ReadPrintImageInfo(rom, ram));
    if (status == TOLMARIX_OK) {
        s.print_images[0] = {rom[0], rom[1]};
        s.print_images[1] = {ram[0], ram[1]};
    }
    return status;
}

int LV800_SetPrintImageGeometry(uint32_t image, uint32_t bytes_per_line, uint32_t lines,
                                Lv800State& s) {
    // The request carries 16-bit values, so bits above the low 16 are cut off: 65537 lines would
    // go out as 1.
    return StatusOf(s, Cmd2_WritePrintImageInfo(static_cast<uint16_t>(image),
                                                static_cast<uint16_t>(bytes_per_line),
                                                static_cast<uint16_t>(lines)));
}

int LV800_OpenSequence(Lv800State& s) {
    LV800_ScannerOn(s);
    if (int st = LV800_CheckDevice(s)) return st;
    if (int st = LV800_KM_SetModel(kOpenModel, s)) return st;
    if (int st = LV800_DefaultSetting(s)) return st;
    if (int st = LV800_SetMotorDirection(kOpenMotorDir, s)) return st;
    if (int st = LV800_KM_SetDPI(static_cast<uint32_t>(g_imageDpi), s)) return st;
    uint8_t major = 0, minor = 0;
    if (int st = LV800_ReadFirmwareMajor(major, s)) return st;
    // Major 0xB7 and minor 0x04 give 0xB704. The minor byte is merged in after its own read
    // succeeds.
    s.fw_word = static_cast<uint32_t>(major) << 8;
    if (int st = LV800_ReadFirmwareMinor(minor, s)) return st;
    s.fw_word |= minor;
    if (s.fw_word >= kFirstServedWord) {
        if (int st = LV800_SetMotorSpeedIndex(kOpenMotorSpeed, s)) return st;
        if (int st = LV800_KM_SetMargine(kOpenMargins.first, kOpenMargins.second, s)) return st;
    }
    if (int st = LV800_ReadUsbSpeed(s.usb_speed, s)) return st;
    uint32_t code = 0;
    if (int st = LV800_ReadPixelFormat(code, s)) return st;
    if (int st = LV800_KM_RDelay(kOpenRDelay, s)) return st;
    // This limit is exclusive, unlike the one above: a word equal to the variant's value skips the
    // block.
    if (s.fw_word > s.variant->geometry_words_above) {
        // Cleared first because the read's status is not looked at: after a failed read zeros are
        // sent back, not an earlier device's geometry.
        s.print_images = {};
        LV800_ReadPrintImageGeometry(s);
        for (uint32_t image = 0; image < 2; ++image)
            LV800_SetPrintImageGeometry(image, s.print_images[image].bytes_per_line,
                                        s.print_images[image].lines, s);
    }
    const PrintImageGeometry& rom = s.print_images[0];
    // One non-zero value is enough to mark a ROM image as stored.
    s.image_stored = rom.bytes_per_line != 0 || rom.lines != 0 ? 1 : 0;
    // The bytes read are dropped here; both calls are made for the cache they fill in the state.
    AdcGroupBytes values{};
    LV800_GetAdcParam0(values, s);
    LV800_GetAdcConfig(values, s);
    LV800_ScannerOff(s);
    return TOLMARIX_OK;
}

// The open table's entry.
int LV800_VQ_DeviceOpen() { return LV800_OpenSequence(g_lv800); }

int LV800_VQ_Reset() {
    return WhenScannerOn(g_lv800, "LV800_VQ_Reset", [] { return LV800_Reset(g_lv800); });
}

}  // namespace tolmarix::lv800
