// The RK220K colour driver's process-wide state, with its load-time values.
//
// Nothing here is reset by open or close: the open overwrites the firmware identity, the caches,
// the print-image geometry and the two firmware flags, and every other item keeps what the
// operation that owns it last left there.
#pragma once

#include <array>
#include <cstdint>

#include "device/param_records.h"
#include "drivers/rk220k/colour_image_settings.h"
#include "drivers/rk220k/deskew_state.h"

namespace tolmarix::rk220k {

// The firmware words the driver serves, and where the firmware's behaviour changes inside them.
inline constexpr uint16_t kFirstFirmwareWord = 0xE400;
inline constexpr uint16_t kLastFirmwareWord = 0xE5FF;
inline constexpr uint16_t kFirstUsbCheckWord = 0xE50B;  // takes requests 0x30 and 0x31

inline constexpr int kSides = 2;     // 0 front, 1 back
inline constexpr int kChannels = 3;  // 0 red, 1 green, 2 blue

// Side and channel as the colour operations take them: side 0 is the front, any other value
// the back.
constexpr int SideIndex(uint8_t side) { return side == 0 ? 0 : 1; }
constexpr bool IsChannel(uint8_t channel) { return channel < kChannels; }

using AdcCache = std::array<std::array<AdcGroup, kChannels>, kSides>;     // [side][channel]
using LedCache = std::array<std::array<uint8_t, kChannels>, kSides>;      // [side][channel]

// The outer edges of the three sensor segments found by the colour calibration.
struct SensorEdges {
    std::array<uint32_t, kChannels> left{};
    std::array<uint32_t, kChannels> right{};
    std::array<uint32_t, 2 * kChannels> found{};
};

// {bytes per line, lines} of a stored print image.
using PrintGeometry = std::array<uint32_t, 2>;

struct Rk220kState {
    // The version word the open reads: version byte << 8 | sub-version byte.
    uint16_t firmware_word = 0;
    uint8_t usb_check_supported = 0;  // firmware_word >= kFirstUsbCheckWord, set at every open
    uint8_t image_stored = 0;         // the device flash held a print image at open

    uint8_t scan_color = 0;           // scan colour mode 0-6 (request 0xCA)
    uint16_t motor_speed_code = 6;    // last written with request 0xF4; picks the eject speed
    uint8_t motor_dir = 0;            // last written with request 0xF4

    // The last values written to or read from the device's colour configuration.
    AdcCache adc_cache{{
        {{{10, 0, 64, 255}, {1, 0, 64, 255}, {1, 0, 64, 255}}},
        {{{10, 0, 64, 255}, {10, 0, 64, 255}, {10, 0, 64, 255}}},
    }};
    std::array<uint8_t, kChannels> threshold_cache{255, 255, 255};  // threshold set 0
    LedCache led_cache{{{255, 255, 255}, {255, 255, 255}}};          // re-sent by every DPI change

    std::array<uint32_t, 2> tph_move_speed{2, 3};  // request 0x9B; only the first ever changes
    PrintGeometry rom_image_info{24, 384};         // the print image in the device flash
    PrintGeometry ram_image_info{24, 384};         // the print image in the device RAM buffer
    uint32_t print_stride = 24;
    uint32_t print_height = 384;
    uint32_t print_width = 24;
    uint32_t print_bpl = 24;
    uint32_t print_column_offset = 0;

    uint16_t scan_width = 1728;    // pixels per line handed to the readers
    uint8_t pixel_format = 24;     // request 0x63 / 0x56
    uint16_t device_lines = 6000;  // the line number plus 246, as the device and readers get it
    uint32_t line_number = 6000;   // as the application set it

    std::array<uint32_t, 2> usb_check_option{0, 5};  // last sent with request 0x30
    std::array<uint32_t, 2> use_option{};            // last sent with request 0xC5
    std::array<uint32_t, 3> scan_eject{};            // last sent with request 0xF5
    uint32_t deskew_option = 0;                      // keep and deskew a copy of each select scan

    DeskewState deskew;  // the edge threshold, tangent table and last angle of the deskew

    uint32_t calibrating = 0;  // 1 while a calibration runs
    SensorEdges sensor_edges;
    std::array<uint8_t, kChannels> uniformity_shares{};
};

// The RK220K driver's state.
extern Rk220kState g_rk220k;

// Back to the load-time values (tests).
void ResetDriverState();

// What the image operations read of the state now: the scans pass it to the readers, the image
// entries to the deskew image and the BMP files.
ColourImageSettings RK220K_ColourImageSettings();

}  // namespace tolmarix::rk220k
