// The RK220G's line correction as it was, through a row of corrections found per grey on every
// line: the reference the benchmark compares with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "drivers/rk220g/shading_correction.h"

namespace tolmarix::reference {

// Corrects a line of greys in place by adding, per pixel, the model's correction for its level and
// column. Resolutions other than 200, 158 and 100, and lines that are too short, are left
// unchanged, and the result is 0 in either case. At 100 every second correction column is used.
inline int CorrectLine(std::span<uint8_t> line, int resolution, const rk220g::ShadingModel& model) {
    constexpr int kGreys = 256;
    constexpr int kLastLevel = static_cast<int>(kShadingLevels) - 1;
    static const std::array<int32_t, rk220g::kShadingColumns> kNoCorrection{};
    int width = 0, step = 1;
    if (resolution == 200 || resolution == 158) {
        width = rk220g::kShadingColumns;
    } else if (resolution == 100) {
        width = rk220g::kShadingColumns / 2;
        step = 2;
    }
    if (width == 0 || line.size() < static_cast<size_t>(width)) return 0;
    const auto& L = model.levels;
    std::array<const int32_t*, kGreys> row;
    int k = 0;
    for (int p = 0; p < kGreys; ++p) {
        while (k <= kLastLevel && L[k] < p) ++k;
        // With levels 20, 34 and so on, greys up to 15 get no correction, 16 to 20 take level 0
        // and 21 to 34 level 1.
        const bool corrected = p > static_cast<int64_t>(L[0]) - 5 && k <= kLastLevel;
        row[p] = corrected ? model.corrections[k].data() : kNoCorrection.data();
    }
    // A last level above 255 becomes 256, which no clamped value reaches, so nothing is whitened.
    const int64_t white_from = std::clamp<int64_t>(L[kLastLevel], 0, kGreys);
    uint8_t* px = line.data();
    for (int c = rk220g::kUncorrectedEdge; c < width - rk220g::kUncorrectedEdge; ++c) {
        const int p = px[c];
        int64_t v = p == 255 ? 255
                             : std::clamp<int64_t>(p + static_cast<int64_t>(row[p][c * step]), 0, 255);
        if (v >= white_from) v = 255;
        px[c] = static_cast<uint8_t>(v);
    }
    return 0;
}

}  // namespace tolmarix::reference
