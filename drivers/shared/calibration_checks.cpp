/*
 * Judges a calibration image by finding the sheet's left and right edge on one line and then
 * averaging each column between them over the test lines. RK220_CheckGainSaturation fills in the
 * edges that RK220_CheckWhiteLevel only reads, so a search has to come before the white check. The
 * caller's SheetEdges::Side carries the edges from one call to the next. The pattern check stands
 * apart and takes its two columns directly.
 */
#include "drivers/shared/calibration_checks.h"

#include <algorithm>
#include <vector>

#include "core/scan_image.h"

namespace tolmarix::shared {
namespace {

constexpr uint8_t kSaturated = 255;
constexpr int32_t kEdgeInset = 2;
constexpr int32_t kPatternLine = 15;
constexpr int32_t kPatternMinSpan = 782;
constexpr int32_t kPatternMaxSpan = 830;
constexpr uint8_t kPatternLimit = 232;
constexpr uint8_t kPatternLimitNextToEdge = 59;
constexpr uint8_t kPatternLimitSecondFromEdge = 117;

// The pixels of one line, or null where the record has no such line of 8-bit pixels.
const uint8_t* Line(const ScanImage& record, int32_t line) {
    if (record.data == nullptr || record.bits != 8 || record.width <= 0 || line < 0 ||
        line >= record.height)
        return nullptr;
    // Widened to 64 bits before multiplying, so the offset of a late line cannot overflow 32 bits.
    return record.data + static_cast<int64_t>(line) * ScanImageStride(record.width, 8);
}

bool BothFound(const SheetEdges::Side& e) { return e.start_found != 0 && e.end_found != 0; }

}  // namespace

std::vector<uint8_t> CalibrationColumnMeans(const ScanImage& record, int32_t first, int32_t last,
                                            TestLines lines) {
    if (last < first || lines.count <= 0) return {};
    std::vector<uint32_t> sums(static_cast<size_t>(last - first) + 1, 0);
    // Only the reads are clamped; the result keeps a slot for each requested column. With first =
    // -2, slots 0 and 1 stay 0 and column 0 lands in slot 2.
    const int32_t from = std::max(first, 0);
    const int32_t to = std::min(last, record.width - 1);
    for (int32_t y = lines.first; y < lines.first + lines.count; ++y) {
        const uint8_t* line = Line(record, y);
        // A missing line still counts in the divisor: 10 lines of 255 out of 15 give 2550 / 15 =
        // 170.
        if (line == nullptr) continue;
        for (int32_t c = from; c <= to; ++c) sums[static_cast<size_t>(c - first)] += line[c];
    }
    std::vector<uint8_t> means(sums.size());
    std::transform(sums.begin(), sums.end(), means.begin(),
                   [&](uint32_t sum) { return static_cast<uint8_t>(sum / lines.count); });
    return means;
}

// Means are truncated, so a single 254 among fifteen pixels turns 255 into 254 and the answer into
// 0.
int SaturatedOrDark(std::span<const uint8_t> means) {
    bool saturated = false;
    for (const uint8_t mean : means) {
        if (mean == kSaturated)
            saturated = true;
        else if (mean != 0)
            return 0;
    }
    return saturated ? 1 : 0;
}

void RK220_FindSheetEdges(const ScanImage& record, SheetEdges::Side& edges) {
    FindSheetEdgesAbove(record, edges, kSheetAbove);
}

void FindSheetEdgesAbove(const ScanImage& record, SheetEdges::Side& edges, uint8_t sheet_above) {
    FindSheetEdgesInset(record, edges, sheet_above, kEdgeInset);
}

void FindSheetEdgesInset(const ScanImage& record, SheetEdges::Side& edges, uint8_t sheet_above,
                         int32_t inset) {
    // One found edge is enough to block a new search; for fresh edges the caller must clear both
    // flags first.
    if (edges.start_found != 0 || edges.end_found != 0) return;
    edges = {};
    const uint8_t* line = Line(record, kEdgeLine);
    if (line == nullptr) return;
    const int32_t w = record.width;
    for (int32_t c = 0; c <= w - 2; ++c)
        if (line[c] > sheet_above) {
            edges.start = c + inset;
            edges.start_found = 1;
            break;
        }
    // Independent of the search from the left: a lone sheet column 50 gives start 52 and end 48, a
    // span without columns, for which the saturation check answers 0.
    for (int32_t c = w - 1; c >= 0; --c)
        if (line[c] > sheet_above) {
            edges.end = c - inset;
            edges.end_found = 1;
            break;
        }
}

int RK220_CheckGainSaturation(const ScanImage& record, SheetEdges::Side& edges) {
    RK220_FindSheetEdges(record, edges);
    if (!BothFound(edges)) return 0;
    return SaturatedOrDark(CalibrationColumnMeans(record, edges.start, edges.end));
}

int RK220_CheckWhiteLevel(const ScanImage& record, const SheetEdges::Side& edges) {
    // Without the test for an empty span, zero white columns would meet a need of zero and pass as
    // white.
    if (!BothFound(edges) || edges.end <= edges.start) return 0;
    const std::vector<uint8_t> means = CalibrationColumnMeans(record, edges.start, edges.end - 1);
    const auto white = std::count_if(means.begin(), means.end(),
                                     [](uint8_t mean) { return mean >= kWhiteMean; });
    // For a span of 800 this is 79920 / 100 = 799, so one column may fall short of white.
    const auto needed = static_cast<int64_t>((edges.end - edges.start) * 99.9) / 100;
    return white >= needed ? 1 : 0;
}

int RK220_CheckCalibrationPattern(const ScanImage& record, int32_t start, int32_t end) {
    const int32_t span = end - start;
    if (span < kPatternMinSpan || span > kPatternMaxSpan) return 0;
    if (start < 0 || end >= record.width) return 0;
    const uint8_t* line = Line(record, kPatternLine);
    if (line == nullptr) return 0;
    // With columns 100 and 900, columns 101 and 899 are held to 59, 102 and 898 to 117, and the
    // rest to 232. A pixel equal to its limit does not count as below it.
    for (int32_t c = start + 1; c < end; ++c) {
        const int32_t from_edge = std::min(c - start, end - c);
        const uint8_t limit = from_edge == 1   ? kPatternLimitNextToEdge
                              : from_edge == 2 ? kPatternLimitSecondFromEdge
                                               : kPatternLimit;
        if (line[c] < limit) return 1;
    }
    return 0;
}

}  // namespace tolmarix::shared
