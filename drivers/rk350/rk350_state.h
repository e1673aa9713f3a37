// The RK350 driver's process-wide state, with its load-time values.
//
// The RK370XE driver keeps a state of the same layout of its own; the family's operations take
// the state they work on and a description of the driver's variant (rk350_variant.h), so that
// one function serves both. Nothing here is reset by an open or a close: an open renews only
// what its steps write.
#pragma once

#include <array>
#include <cstdint>

#include "device/param_records.h"
#include "drivers/rk350/calibration_segments.h"

namespace tolmarix::rk350 {

inline constexpr uint16_t kDefaultScanWidth = 2592;
inline constexpr uint16_t kDefaultLineNumber = 9999;
inline constexpr uint16_t kDefaultWrittenMotorSpeed = 3400;
inline constexpr uint32_t kDefaultMotorSpeedCode = 6;
inline constexpr uint8_t kDefaultLedBright = 255;

// Adc_rlevel, Adc_speed and the two thresholds of the three-segment parameter block.
struct AdcConfig {
    uint8_t rlevel = 0;
    uint8_t speed = 0;
    uint8_t threshold0 = 0;  // also the threshold of the reader's 1-bit packing
    uint8_t threshold1 = 0;

    bool operator==(const AdcConfig&) const = default;
};

// Bytes per line and lines of the ROM image and of the RAM image the device holds.
struct PrintImageGeometry {
    int32_t rom_bytes_per_line = 24;
    int32_t rom_lines = 384;
    int32_t ram_bytes_per_line = 24;
    int32_t ram_lines = 384;

    bool operator==(const PrintImageGeometry&) const = default;
};

inline constexpr AdcGroup kDefaultAdcSet{0, 0, 0, 255};

struct Rk350State {
    uint16_t version_word = 0;  // major byte (IN 0x53) high, minor byte (IN 0x50) low
    uint16_t scan_width = kDefaultScanWidth;
    uint16_t line_number = kDefaultLineNumber;
    uint8_t pixel_code = 0;  // 0 = 8 bits, 1 = 4 bits, 2 = 1 bit
    uint16_t written_motor_speed = kDefaultWrittenMotorSpeed;  // last Scan_motor_speed written
    uint32_t motor_speed_code = kDefaultMotorSpeedCode;        // the scans' speed, 6 or 8
    int32_t paper_out_speed = 2;
    uint8_t led_bright = kDefaultLedBright;
    uint8_t motor_dir = 0;
    std::array<AdcGroup, 3> adc{kDefaultAdcSet, kDefaultAdcSet, kDefaultAdcSet};
    AdcConfig adc_config;
    std::array<int32_t, 2> head_move_speed{2, 3};  // request 0x9B
    PrintImageGeometry print_geometry;
    int32_t print_area_bytes_per_line = 24;  // of the image the last print loaded
    uint8_t image_stored = 0;  // a ROM print image was present at the last open
    std::array<int32_t, 2> use_option{};
    std::array<int32_t, 3> scan_eject{};  // the last VQ_SetScanEjectSpeedandDir values
    int32_t log = 0;                      // not 0: refusals print a line on standard output

    // Scanning.
    uint32_t hv_flag = 0;       // set by the HV time request, used by the next held scan
    uint8_t select_index = 0;   // wIndex of the side-select scans' start
    uint32_t crop_option = 0;   // not 0: images are cropped to their content

    // Calibration: the segments' edges and white ratios of the last calibration.
    CalibrationSegments calibration;
};

// The RK350 driver's state.
extern Rk350State g_rk350;

// Back to the load-time values (tests).
void ResetDriverState();

}  // namespace tolmarix::rk350
