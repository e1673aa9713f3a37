// The RK220G's multi-level shading correction on the host. The sensor's 1728 columns answer a
// uniform grey a little brighter or darker, by an amount that changes with the grey: the model
// holds, for each of 16 grey levels, its level value (the mean grey the sensor gave at that
// level) and a signed correction per column that brings the column to it. A pixel takes the
// correction of the first level band it falls into.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/param_records.h"

namespace tolmarix::rk220g {

inline constexpr int kShadingColumns = 1728;
// Columns left as they are at each end of a corrected line.
inline constexpr int kUncorrectedEdge = 16;

struct ShadingModel {
    std::array<int32_t, kShadingLevels> levels{};  // level values, rising with the level
    std::array<std::array<int32_t, kShadingColumns>, kShadingLevels> corrections{};
};

// Corrects one line of 8-bit pixels in place, in the device's column order: 1728 pixels at 200
// and 158 DPI, 864 at 100 DPI (pixel c then takes the correction of column 2c); any other
// resolution leaves the line as it is, and so does a line shorter than that. Pixels 16 to W - 17
// only: at or below L0 - 5 a pixel takes no correction, above L15 none either, otherwise level k's
// for the first k with pixel <= Lk; the result is limited to 0-255 (255 stays 255), and a result
// at or above L15 becomes 255. Allocates nothing. Answers 0.
int RK220G_CorrectLine(std::span<uint8_t> line, int resolution, const ShadingModel& model);

// Adds level (level - 1)'s corrections to pixels 16 to 1711 of a 1728-pixel line, each limited to
// 0-255, for level 1 to 16; level 255 (and every other value) changes nothing. Answers 0.
int RK220G_CorrectLineAtLevel(std::span<uint8_t> line, int level, const ShadingModel& model);

// The model can correct a scan: its levels rise (none below the one before, the last above the
// first). A model of zeros, as a device that was never calibrated holds, cannot.
bool ShadingLevelsRise(const ShadingModel& model);

}  // namespace tolmarix::rk220g
