// How the simulated colour scanner's sensor line answers a calibration scan (IN 0xC3): the rows
// of scan colour mode 0 in the calibration's order (green, blue, red light), each sample what one
// element of the line makes of a white sheet under that row's LED, through the ADC channel of its
// segment.
//
// The line has 1728 elements (every second one is read at 100 DPI, 864 samples a row) in three
// segments of 576, served by ADC channels 2, 1 and 0 from the left. An element sees the LED's
// level where the sheet lies and the dark backing (0) beside it and everywhere without a sheet,
// scaled by its sensitivity; its channel turns that into a sample as SensorResponse says with the
// channel's gain and offset (bright and contrast change nothing). A dead element reads 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/scan/sensor_response.h"

namespace tolmarix::sim {

inline constexpr int kColourSensorElements = 1728;

struct ColourCalibrationSensor {
    // The sheet from element `sheet_first` to `sheet_last` inclusive.
    int sheet_first = 40;
    int sheet_last = 1687;
    // Channel c's response: white at gain 0, added per gain step, per offset step.
    std::array<SensorResponse, 3> adc = {{{40, 8, 1}, {40, 9, 1}, {40, 10, 1}}};
    // Percent of its light each element turns into signal; by default every twentieth element
    // (10, 30, 50, ...) is a weaker one of 94 %, so that a segment saturates over a few gain steps.
    std::vector<uint8_t> sensitivity = WeakElements(20, 10, 94);
    std::vector<int> dead_elements;

    // `percent` for every `every`-th element from `first`, 100 for the others.
    static std::vector<uint8_t> WeakElements(int every, int first, uint8_t percent);
};

// What the device holds when the scan starts.
struct ColourCalibrationFrame {
    bool sheet = true;                  // a sheet at the paper sensors
    int dpi = 200;                      // 100, or 200 for any other
    int lines = 0;                      // the line count the device was told
    std::array<uint8_t, 3> leds{};      // side-0 LED levels: red, green, blue
    std::array<uint8_t, 3> gains{};     // side-0 ADC gain of channels 0, 1, 2
    std::array<uint8_t, 3> offsets{};   // side-0 ADC offset of channels 0, 1, 2
};

// The ADC channel that reads element x.
constexpr int ChannelOfElement(int x) { return 2 - x / (kColourSensorElements / 3); }

// The scan's rows: `lines` lines of three rows (green, blue, red) of 1728 or 864 samples.
std::vector<uint8_t> ColourCalibrationRows(const ColourCalibrationSensor& sensor,
                                           const ColourCalibrationFrame& frame);

}  // namespace tolmarix::sim
