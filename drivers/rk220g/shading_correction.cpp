#include "drivers/rk220g/shading_correction.h"

#include <algorithm>

namespace tolmarix::rk220g {
namespace {

constexpr int kGreys = 256;
constexpr int kLastLevel = static_cast<int>(kShadingLevels) - 1;

// The correction row a pixel takes when it falls in no band.
const std::array<int32_t, kShadingColumns> kNoCorrection{};

int64_t Limited(int64_t v) { return std::clamp<int64_t>(v, 0, 255); }

}  // namespace

int RK220G_CorrectLine(std::span<uint8_t> line, int resolution, const ShadingModel& model) {
    int width = 0, step = 1;
    if (resolution == 200 || resolution == 158) {
        width = kShadingColumns;
    } else if (resolution == 100) {
        width = kShadingColumns / 2;
        step = 2;
    }
    if (width == 0 || line.size() < static_cast<size_t>(width)) return 0;

    // Each grey's correction row, found once per line, so that the pixel loop is a lookup. The
    // first level at or above a grey never comes before that of a darker grey, so one walk over
    // the greys and the levels together finds them all.
    const auto& L = model.levels;
    std::array<const int32_t*, kGreys> row;
    int k = 0;
    for (int p = 0; p < kGreys; ++p) {
        while (k <= kLastLevel && L[k] < p) ++k;
        const bool corrected = p > static_cast<int64_t>(L[0]) - 5 && k <= kLastLevel;
        row[p] = corrected ? model.corrections[k].data() : kNoCorrection.data();
    }
    // Results from here up become white.
    const int64_t white_from = std::clamp<int64_t>(L[kLastLevel], 0, kGreys);

    uint8_t* px = line.data();
    for (int c = kUncorrectedEdge; c < width - kUncorrectedEdge; ++c) {
        const int p = px[c];
        int64_t v = p == 255 ? 255 : Limited(p + static_cast<int64_t>(row[p][c * step]));
        if (v >= white_from) v = 255;
        px[c] = static_cast<uint8_t>(v);
    }
    return 0;
}

int RK220G_CorrectLineAtLevel(std::span<uint8_t> line, int level, const ShadingModel& model) {
    if (level < 1 || level > static_cast<int>(kShadingLevels)) return 0;
    if (line.size() < static_cast<size_t>(kShadingColumns)) return 0;
    const int32_t* d = model.corrections[static_cast<size_t>(level - 1)].data();
    for (int c = kUncorrectedEdge; c < kShadingColumns - kUncorrectedEdge; ++c)
        line[c] = static_cast<uint8_t>(Limited(line[c] + static_cast<int64_t>(d[c])));
    return 0;
}

bool ShadingLevelsRise(const ShadingModel& model) {
    const auto& L = model.levels;
    return std::is_sorted(L.begin(), L.end()) && L.back() > L.front();
}

}  // namespace tolmarix::rk220g
