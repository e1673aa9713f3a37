/*
 * Judges one side of a calibration scan by averaging columns over the top rows and counting the
 * averages between the sheet's two edges. The gain test searches the edges and leaves them in the
 * caller's record; the white test only reads that record, so it answers 0 until both edges have
 * been found. Nothing is kept here between calls. The pattern test stands apart: it looks at
 * single pixels of one row, between columns its caller names.
 */
#include "drivers/ptw5/ptw5_calibration_checks.h"

#include <algorithm>
#include <array>

#include "core/scan_image.h"
#include "drivers/shared/calibration_checks.h"

namespace tolmarix::ptw5 {
namespace {

constexpr int32_t kTestRows = 16;
constexpr uint8_t kFull = 255;
constexpr int kPeakFloor = 128;
constexpr int kBandFirst = 176;  // a column mean in this band means the gain is not found yet
constexpr int kBandLast = 239;

constexpr int32_t kPatternRow = 15;
constexpr int32_t kPatternMinSpan = 782;
constexpr int32_t kPatternMaxSpan = 830;
constexpr uint8_t kPatternLight = 232;   // pixels from here up are passed over
constexpr uint8_t kPatternEdgeDark = 59;  // at the left column, and of either column itself
constexpr uint8_t kPatternNearDark = 117;  // next to the left column, before the right one

bool Testable(const ScanImage& image) {
    return image.data != nullptr && image.bits == 8 && image.width > 0 &&
           image.height >= kTestRows;
}

// Calls `take(mean)` for each column from `first` to `last` inclusive that lies in the image.
template <class Take>
void ForEachColumnMean(const ScanImage& image, int32_t first, int32_t last, Take take) {
    const auto stride = static_cast<int32_t>(ScanImageStride(image.width, 8));
    // Edges outside the image are cut back to it, so such columns are skipped and no pixel beyond
    // the row is read.
    const int32_t from = std::max(first, 0);
    const int32_t to = std::min(last, image.width - 1);
    for (int32_t c = from; c <= to; ++c) {
        const uint8_t* pixel = image.data + c;
        uint32_t sum = 0;
        for (int32_t r = 0; r < kTestRows; ++r, pixel += stride) sum += *pixel;
        // The division truncates, so one pixel short of full is enough to lose the column: fifteen
        // pixels of 255 and one of 254 sum to 4079, which gives 254, not 255.
        take(static_cast<uint8_t>(sum / kTestRows));
    }
}

bool BothKnown(const shared::SheetEdges::Side& e) { return e.start_found != 0 && e.end_found != 0; }

}  // namespace

void CalibFindEdges(const ScanImage& image, shared::SheetEdges::Side& edges,
                    const CalibrationChecks& checks) {
    shared::FindSheetEdgesInset(image, edges, shared::kSheetAbove, checks.edge_inset);
}

int CalibCheckGain(const ScanImage& image, shared::SheetEdges::Side& edges,
                   const CalibrationChecks& checks) {
    if (!Testable(image)) return 0;
    CalibFindEdges(image, edges, checks);
    if (!BothKnown(edges)) return 0;
    std::array<uint32_t, 256> lut{};
    ForEachColumnMean(image, edges.start, edges.end, [&lut](uint8_t mean) { ++lut[mean]; });
    // When no column mean reaches 128, the peak stays at this floor and the test fails.
    int peak = kPeakFloor;
    uint32_t count = 0;
    for (int mean = kFull; mean >= kPeakFloor; --mean)
        if (lut[static_cast<size_t>(mean)] > count) {
            peak = mean;
            count = lut[static_cast<size_t>(mean)];
        }
    // A single column in the band fails the gain, however many read 255. Means from 240 to 254 do
    // not, as long as 255 is more frequent than each of them.
    const bool band_empty = std::all_of(lut.begin() + kBandFirst, lut.begin() + kBandLast + 1,
                                        [](uint32_t n) { return n == 0; });
    return peak == kFull && band_empty ? 1 : 0;
}

int CalibCheckWhite(const ScanImage& image, const shared::SheetEdges::Side& edges,
                    const CalibrationChecks& checks) {
    if (!Testable(image) || !BothKnown(edges)) return 0;
    int32_t white = 0;
    ForEachColumnMean(image, edges.start, edges.end - 1,
                      [&white](uint8_t mean) { white += mean == kFull ? 1 : 0; });
    // In whole numbers as the firmware's hosts computed it: the share first, then the percent.
    const int64_t span = int64_t{edges.end} - edges.start;
    // With edges 10 and 850 the span is 840: 840 * 990 / 10 is 83160, and / 100 gives 831, so nine
    // columns may fall short of 255.
    return white >= span * checks.white_per_mille / 10 / 100 ? 1 : 0;
}

int CalibCheckPattern(const ScanImage& image, int32_t left, int32_t right) {
    const int32_t span = right - left;
    // The least span also keeps the left column, the one after it and the one before the right
    // distinct, so each special case below applies to its own column.
    if (span < kPatternMinSpan || span > kPatternMaxSpan) return 0;
    if (image.data == nullptr || image.bits != 8 || left < 0 || right >= image.width ||
        image.height <= kPatternRow)
        return 0;
    const uint8_t* row = image.data + static_cast<size_t>(kPatternRow) * ScanImageStride(image.width, 8);
    for (int32_t c = left; c < right; ++c) {
        const uint8_t p = row[c];
        if (p >= kPatternLight) continue;
        if (c == left) {
            if (p < kPatternEdgeDark) return 1;
        } else if (c == left + 1) {
            if (row[left] < kPatternEdgeDark || p < kPatternNearDark) return 1;
        } else if (c == right - 1) {
            // The walk stops before the right column, so its pixel is read here; this is why that
            // column too must lie inside the image.
            if (row[right] < kPatternEdgeDark || p < kPatternNearDark) return 1;
        } else {
            return 1;
        }
    }
    return 0;
}

}  // namespace tolmarix::ptw5
