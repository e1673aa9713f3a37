#include "drivers/rk220k/byte_runs.h"

#include <algorithm>
#include <array>

namespace tolmarix::rk220k {
namespace {

// A run of three starts at i exactly when the least of bytes i, i + 1 and i + 2 is above the
// threshold, so a search is a maximum of minima: no branch per byte, and fixed-length chunks
// the compiler can vectorise.
constexpr int64_t kChunk = 64;

uint8_t Min3(uint8_t a, uint8_t b, uint8_t c) { return std::min(std::min(a, b), c); }

// Byte columns a sweep down the rows takes together: four cache lines of each row, so that a
// sweep down a tall image (a page or more a row) pays each row's address translation and memory
// latency once for 256 columns.
constexpr int64_t kColumnGroup = 256;

// Which of the byte columns [first, first + count) (count <= kColumnGroup) hold a run down the
// column. Rows are swept top to bottom over the whole group; the sweep stops once every column
// of the group has shown a run.
std::array<bool, kColumnGroup> ColumnsWithRun(const ByteRows& image, int64_t first, int64_t count,
                                              int threshold) {
    std::array<uint8_t, kColumnGroup> best{};
    std::array<bool, kColumnGroup> hit{};
    constexpr int64_t kCheckEvery = 32;
    for (int64_t y = 0; y + 2 < image.rows; ++y) {
        const uint8_t* r0 = image.row(y) + first;
        const uint8_t* r1 = r0 + image.stride;
        const uint8_t* r2 = r1 + image.stride;
        if (count == kColumnGroup) {
            for (int64_t j = 0; j < kColumnGroup; ++j)
                best[j] = std::max(best[j], Min3(r0[j], r1[j], r2[j]));
        } else {
            for (int64_t j = 0; j < count; ++j)
                best[j] = std::max(best[j], Min3(r0[j], r1[j], r2[j]));
        }
        if (y % kCheckEvery == kCheckEvery - 1 &&
            std::all_of(best.begin(), best.begin() + count,
                        [threshold](uint8_t b) { return b > threshold; }))
            break;
    }
    for (int64_t j = 0; j < count; ++j) hit[j] = best[j] > threshold;
    return hit;
}

}  // namespace

bool RowHoldsRun(const uint8_t* row, int64_t columns, int threshold) {
    const int64_t starts = columns - 2;  // a run can start at 0 to columns - 3
    int64_t i = 0;
    for (; i + kChunk <= starts; i += kChunk) {
        uint8_t best = 0;
        for (int64_t k = 0; k < kChunk; ++k)
            best = std::max(best, Min3(row[i + k], row[i + k + 1], row[i + k + 2]));
        if (best > threshold) return true;
    }
    uint8_t best = 0;
    for (; i < starts; ++i) best = std::max(best, Min3(row[i], row[i + 1], row[i + 2]));
    return starts > 0 && best > threshold;
}

int64_t NthRowWithRun(const ByteRows& image, int threshold, int n, ScanFrom from) {
    int hits = 0;
    for (int64_t k = 0; k < image.rows; ++k) {
        const int64_t y = from == ScanFrom::First ? k : image.rows - 1 - k;
        if (RowHoldsRun(image.row(y), image.columns, threshold) && ++hits == n) return y;
    }
    return -1;
}

int64_t NthColumnWithRun(const ByteRows& image, int threshold, int n, ScanFrom from) {
    int hits = 0;
    for (int64_t done = 0; done < image.columns; done += kColumnGroup) {
        const int64_t count = std::min(kColumnGroup, image.columns - done);
        const int64_t first = from == ScanFrom::First ? done : image.columns - done - count;
        const auto hit = ColumnsWithRun(image, first, count, threshold);
        for (int64_t k = 0; k < count; ++k) {
            const int64_t j = from == ScanFrom::First ? k : count - 1 - k;
            if (hit[j] && ++hits == n) return first + j;
        }
    }
    return -1;
}

}  // namespace tolmarix::rk220k
