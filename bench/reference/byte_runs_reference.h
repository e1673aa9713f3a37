// The search for the n-th byte column holding a run as it was, 64 columns a sweep: the reference
// the deskew benchmark compares the content box's column search with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "drivers/rk220k/byte_runs.h"

namespace tolmarix::reference {

// Finds the n-th byte column, counted from either side, that holds three vertically adjacent bytes
// all above a threshold. NthColumnWithRun sweeps windows of up to 64 columns inward from the
// chosen side, and ColumnsWithRun marks the qualifying columns of each window, so count must not
// exceed 64. Images of fewer than three rows give no hits and the search returns -1.
inline std::array<bool, 64> ColumnsWithRun(const rk220k::ByteRows& image, int64_t first,
                                           int64_t count, int threshold) {
    constexpr int64_t kChunk = 64;
    const auto min3 = [](uint8_t a, uint8_t b, uint8_t c) { return std::min(std::min(a, b), c); };
    std::array<uint8_t, kChunk> best{};
    std::array<bool, kChunk> hit{};
    constexpr int64_t kCheckEvery = 32;
    for (int64_t y = 0; y + 2 < image.rows; ++y) {
        const uint8_t* r0 = image.row(y) + first;
        const uint8_t* r1 = r0 + image.stride;
        const uint8_t* r2 = r1 + image.stride;
        for (int64_t j = 0; j < count; ++j) best[j] = std::max(best[j], min3(r0[j], r1[j], r2[j]));
        // The maxima only grow, so once every column passes, further rows can't change the answer;
        // this is tested at y = 31, 63 and so on.
        if (y % kCheckEvery == kCheckEvery - 1 &&
            std::all_of(best.begin(), best.begin() + count,
                        [threshold](uint8_t b) { return b > threshold; }))
            break;
    }
    for (int64_t j = 0; j < count; ++j) hit[j] = best[j] > threshold;
    return hit;
}

inline int64_t NthColumnWithRun(const rk220k::ByteRows& image, int threshold, int n,
                                rk220k::ScanFrom from) {
    constexpr int64_t kChunk = 64;
    const bool first_side = from == rk220k::ScanFrom::First;
    int hits = 0;
    for (int64_t done = 0; done < image.columns; done += kChunk) {
        const int64_t count = std::min(kChunk, image.columns - done);
        // From the last side, 100 columns are swept as 36 to 99, then 0 to 35, each window read
        // downwards.
        const int64_t first = first_side ? done : image.columns - done - count;
        const auto hit = ColumnsWithRun(image, first, count, threshold);
        for (int64_t k = 0; k < count; ++k) {
            const int64_t j = first_side ? k : count - 1 - k;
            if (hit[j] && ++hits == n) return first + j;
        }
    }
    return -1;
}

}  // namespace tolmarix::reference
