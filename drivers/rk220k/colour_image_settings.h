// What the colour driver's image operations read of the driver's state: the scan colour mode,
// the set-0 colour thresholds, the deskew option, the line count given to the device and the
// calibration flag, taken from the driver's state by RK220K_ColourImageSettings (rk220k_state.h).
#pragma once

#include <array>
#include <cstdint>

namespace tolmarix::rk220k {

// Colour channels, as the thresholds are indexed.
inline constexpr int kRed = 0;
inline constexpr int kGreen = 1;
inline constexpr int kBlue = 2;

struct ColourImageSettings {
    uint8_t scan_color = 0;                             // scan colour mode, 0 to 6
    std::array<uint8_t, 3> threshold_cache{255, 255, 255};  // red, green, blue: 1-bit packing
    uint32_t deskew_option = 0;                         // keep and deskew a copy of select scans
    uint16_t device_lines = 6000;                       // lines the device was told to scan
    uint32_t calibrating = 0;                           // a calibration runs: 24-bit plane order
};

}  // namespace tolmarix::rk220k
