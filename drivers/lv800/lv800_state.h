// The LV800 driver's process-wide state with its load-time values, and the description of a
// driver variant that the LV800 family's operations are written over.
//
// The operations take the state they work on and read the variant through it, so that the
// grey-scale sibling runs the same code on a state of its own with its own tables. Nothing here
// is reset by open or close: an open rewrites only what its steps write.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tolmarix::shared {
struct FirmwareUpdateVariant;
}

namespace tolmarix::lv800 {

inline constexpr uint16_t kScanWidth = 864;       // pixels per line
inline constexpr uint16_t kDefaultLineNumber = 10000;
inline constexpr uint16_t kOpenMotorSpeed = 9;    // motor speed index after open

// Eject delay base (request 0xBE) by motor speed index 0 to 10, the same on every model of the
// family; 63 for any other index.
inline constexpr uint16_t kEjectDelayBase[] = {63, 64, 64, 89, 134, 148, 167, 172, 187, 202, 218};
inline constexpr uint16_t kEjectDelayBaseOther = 63;

// Margins (request 0xB5) sent after a change of the motor speed index.
struct MarginPair {
    uint16_t first = 0;
    uint16_t second = 0;
};

// What a driver of the family does differently; tables are indexed by the motor speed index.
struct Lv800Variant {
    // What an operation that wraps one request answers when the request fails.
    int request_failure = 4;
    // What the print head's sheet move answers while the feed motor runs.
    int motor_running = 15;
    // The driver's name in the log lines that name the driver: "<prefix>_KM_TDelay",
    // "<prefix>_KM_IsDevice" and "<prefix>_KM_ScannerOn() Fail Status".
    const char* log_prefix = "LV800";
    // The motor requests test the scanner-on flag first (6 while it is off) and the start sets
    // the motor-running flag before its request; otherwise there is no test and the flag is set
    // once the start went through.
    bool motor_checked_first = true;
    // Firmware words whose speed changes send margins and whose use-hold has a delay table.
    uint32_t table_words_first = 0;
    uint32_t table_words_last = 0;
    // Firmware words above this one have their stored print images' geometry read at open.
    uint32_t geometry_words_above = 0;
    // Margins by speed index 0 to 10; an index without an entry (second = 0 and first = 0)
    // sends none.
    std::span<const MarginPair> margins;
    // Eject delay base (request 0xBE) by speed index; `eject_base_other` for the rest.
    std::span<const uint16_t> eject_base;
    uint16_t eject_base_other = 0;
    // The factor on the base by delay code; 1.0 for a code past the table.
    std::span<const float> eject_factors;
    // The resolution request also sets the image resolution, whether or not it went through.
    bool dpi_sets_image_resolution = true;
    // Use-hold delay (request 0xBD) by speed index, for the table words: the general table and
    // the words that take the second one.
    std::span<const uint8_t> hold_delay;
    std::span<const uint8_t> hold_delay_alt;
    std::span<const uint32_t> hold_delay_alt_words;
    // The firmware files the driver takes and how it writes them.
    const shared::FirmwareUpdateVariant* firmware = nullptr;
};

// Four ADC values as the parameter block holds them: gain, offset, bright, contrast of a side,
// or rlevel, speed, threshold0, threshold1 of the configuration.
using AdcGroupBytes = std::array<uint8_t, 4>;

// The ADC fields the driver keeps a copy of.
struct AdcCache {
    AdcGroupBytes side0{};
    AdcGroupBytes side1{};
    AdcGroupBytes config{};

    bool operator==(const AdcCache&) const = default;
};

// Bytes per line and lines of one stored print image.
struct PrintImageGeometry {
    uint32_t bytes_per_line = 0;
    uint32_t lines = 0;

    bool operator==(const PrintImageGeometry&) const = default;
};

// The sensor's edges that a calibration's first usable scan reveals: the columns inside the
// first and the last lit pixel of row 15. Cleared at each calibration's start.
struct CalibrationEdges {
    int32_t left = 0;
    int32_t right = 0;
    bool left_found = false;
    bool right_found = false;
};

struct Lv800State {
    const Lv800Variant* variant = nullptr;

    uint32_t fw_word = 0;               // firmware major << 8 | minor, read at open
    uint16_t scan_width = kScanWidth;
    uint8_t usb_speed = 0x20;           // read at open; nothing reads it afterwards
    uint8_t led_bright = 255;           // Led_bright last set
    uint16_t line_number = kDefaultLineNumber;
    uint8_t select_param = 1;           // start parameter of the scans into a caller's record
    uint16_t motor_speed = kOpenMotorSpeed;  // motor speed index 1 to 10 (Scan_motor_speed)
    std::array<PrintImageGeometry, 2> print_images{{{24, 192}, {24, 192}}};
    uint8_t image_stored = 0;           // print image 0 has a geometry (status bit 31)
    uint32_t print_stride = 24;         // bytes per line of the image last loaded for a print
    std::array<uint32_t, 2> head_move{2, 3};  // request 0x9B before each print
    int print_prepared = 0;             // a print preparation ran: prints take their prepared form
    AdcCache adc;
    uint8_t motor_dir = 0;              // Scan_motor_dir last written
    uint32_t pixel_format = 0;          // 0 = 8 bits, 1 = 4 bits, 2 = 1 bit per pixel
    uint8_t select_byte = 0;            // wIndex of the scan starts
    std::array<uint32_t, 2> hvtime{100, 1};  // last HVTime pair sent
    int hvtime_pending = 0;             // an HVTime pair went out since the last held buffer scan
    int log_enabled = 0;                // log switch; no export turns it on
    CalibrationEdges calib_edges;       // kept from one calibration to the next one's start
};

// The LV800's tables and state.
extern const Lv800Variant kLv800Variant;
extern Lv800State g_lv800;

// Back to the load-time values (tests).
void ResetDriverState();

// The log switch; both answer 0.
int LV800_EnableLog(Lv800State& s = g_lv800);
int LV800_DisableLog(Lv800State& s = g_lv800);

// True when the firmware word is one of the variant's table words.
bool HasSpeedTables(const Lv800State& s);

}  // namespace tolmarix::lv800
