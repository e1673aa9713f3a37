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

// The model as the line correction reads it, built once whenever the model is set. A grey's
// band is the first level at or above it; greys at or below L0 - 5, above every level, and 255
// itself take no correction. A correction is held as the part above 0 and the part below, each
// limited to 255: a grey plus the one and minus the other, each limited to 0-255, is the grey
// plus the correction limited to 0-255.
struct ShadingLineTable {
    static constexpr int kNoBand = kShadingLevels;

    // The parts by band, then column (the row of kNoBand 0), for the columns of one resolution;
    // and each band's parts XOR the next band's.
    template <int Columns>
    struct Parts {
        std::array<std::array<uint8_t, Columns>, kShadingLevels + 1> raise{}, lower{};
        std::array<std::array<uint8_t, Columns>, kShadingLevels> raise_step{}, lower_step{};
    };

    std::array<uint8_t, 256> band{};  // by grey: its band, or kNoBand
    // By grey + raise - lower + 255: the new value.
    std::array<uint8_t, 3 * 255 + 1> result{};
    Parts<kShadingColumns> full;      // 1728 columns
    Parts<kShadingColumns / 2> half;  // the 864 columns of 100 DPI, every second one
    uint8_t corrected_from = 255;     // greys from this one up to 254 take their band's correction
    int white_from = 0;               // results from this one up become 255; 256: none

    // For greys taken many at a time, without looking up the band of each. The first level at or
    // above a grey is also the first whose highest level so far is at or above it; those highest
    // levels rise, so a band's greys are those at or below its `reach` (32 times over) and not at
    // or below the band before's. A grey's parts are then its band's, or any later band's XOR the
    // steps between. `first_level`: by grey, the first level at or above it, 16 for none.
    std::array<std::array<uint8_t, 32>, kShadingLevels> reach{};
    std::array<uint8_t, 256> first_level{};
};

// The table of a model (levels in any order, corrections and levels of any value).
void BuildShadingLineTable(const ShadingModel& model, ShadingLineTable& table);

// Corrects one line of 8-bit pixels in place, in the device's column order: 1728 pixels at 200
// and 158 DPI, 864 at 100 DPI (pixel c then takes the correction of column 2c); any other
// resolution leaves the line as it is, and so does a line shorter than that. Pixels 16 to W - 17
// only: at or below L0 - 5 a pixel takes no correction, above L15 none either, otherwise level k's
// for the first k with pixel <= Lk; the result is limited to 0-255 (255 stays 255), and a result
// at or above L15 becomes 255. Reads the model's table; allocates nothing. Answers 0.
int RK220G_CorrectLine(std::span<uint8_t> line, int resolution, const ShadingLineTable& table);

// Adds level (level - 1)'s corrections to pixels 16 to 1711 of a 1728-pixel line, each limited to
// 0-255, for level 1 to 16; level 255 (and every other value) changes nothing. Answers 0.
int RK220G_CorrectLineAtLevel(std::span<uint8_t> line, int level, const ShadingModel& model);

// The model can correct a scan: its levels rise (none below the one before, the last above the
// first). A model of zeros, as a device that was never calibrated holds, cannot.
bool ShadingLevelsRise(const ShadingModel& model);

}  // namespace tolmarix::rk220g
