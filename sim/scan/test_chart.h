// The simulated scanners' built-in test chart: a sheet a person recognises at a glance, with a
// frame, grey ramps, a step wedge, line groups and large labels; front and back differ.
#pragma once

#include <memory>

#include "sim/scan/sheet.h"

namespace tolmarix::sim {

inline constexpr int kChartWidth = 1728;   // the sensor's width at 200 DPI
inline constexpr int kChartHeight = 2304;  // 72 blocks of 32 lines at 200 DPI

// Drawn once and shared.
std::shared_ptr<const Sheet> TestChart();

}  // namespace tolmarix::sim
