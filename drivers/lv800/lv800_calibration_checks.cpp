/*
 * Judges one calibration band by its pixels alone, without talking to the device. FindEdges marks
 * the sheet's span on row 15 in edges that the caller keeps between bands, so CheckGain must have
 * found them before the white check uses them. CheckGain and CountColumns both work on column
 * means from ForEachColumnMean, where missing pixels weigh as zeros. PatternRefused looks at
 * single pixels of row 15 instead. The functions that take rules or levels are general, and the
 * LV800 ones at the end supply its values.
 */
#include "drivers/lv800/lv800_calibration_checks.h"

#include <array>

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kSaturated = 255;
constexpr uint32_t kPeakLowest = 128;
constexpr int64_t kPatternSpanMin = 782;
constexpr int64_t kPatternSpanMax = 830;
constexpr uint8_t kPatternWhite = 232;
constexpr uint8_t kPatternEdge = 59;
constexpr uint8_t kPatternNextToEdge = 117;

// Row `row` of 8-bit pixels, or null where the record has none.
const uint8_t* Row(const ScanImage& record, int32_t row) {
    // Null stands for a row of zeros in the callers that sum or compare pixels, and FindEdges
    // leaves its edges alone.
    if (record.data == nullptr || record.bits != 8 || record.width <= 0 || row < 0 ||
        row >= record.height)
        return nullptr;
    return record.data + static_cast<int64_t>(row) * record.width;
}

// Calls `visit(mean)` for the mean of each column from `first` to `last` inclusive.
template <class Visit>
void ForEachColumnMean(const ScanImage& record, int32_t first, int32_t last, Visit visit) {
    const uint8_t* rows[kMeanRows];
    for (int32_t y = 0; y < kMeanRows; ++y) rows[y] = Row(record, y);
    for (int32_t c = first; c <= last; ++c) {
        uint32_t sum = 0;
        if (c >= 0 && c < record.width)
            for (const uint8_t* row : rows)
                if (row != nullptr) sum += row[c];
        // Truncation makes 255 strict: fifteen pixels of 255 and one of 254 sum to 4079, which
        // gives 254. A band with only 8 white rows gives 127.
        visit(sum / kMeanRows);
    }
}

// Pixel `c` of row 15, 0 outside the record.
uint8_t EdgeRowPixel(const uint8_t* row, int32_t width, int64_t c) {
    return row != nullptr && c >= 0 && c < width ? row[c] : 0;
}

}  // namespace

void FindEdges(const ScanImage& record, CalibrationEdges& edges, const BandRules& rules) {
    const uint8_t* row = Row(record, kEdgeRow);
    if (row == nullptr) return;
    const int32_t w = record.width;
    // Each side is searched only while unfound, so an edge from an earlier band is kept.
    if (!edges.left_found)
        for (int32_t c = 0; c < w; ++c)
            if (row[c] > rules.lit_above) {
                // Steps one column inside the sheet: lit columns 20 to 850 give left 21 and right
                // 849.
                edges.left = c + 1;
                edges.left_found = true;
                break;
            }
    if (!edges.right_found)
        for (int32_t c = w - 1; c >= 0; --c)
            if (row[c] > rules.lit_above) {
                edges.right = c - 1;
                edges.right_found = true;
                break;
            }
}

int CheckGain(const ScanImage& record, CalibrationEdges& edges, const BandRules& rules) {
    if (!edges.left_found && !edges.right_found) FindEdges(record, edges, rules);
    std::array<uint32_t, 256> lut{};
    // Sixteen pixels of at most 255 average at most 255, so each mean is a valid index.
    ForEachColumnMean(record, edges.left, edges.right, [&](uint32_t mean) { ++lut[mean]; });
    uint32_t best = 0;
    uint32_t peak = kPeakLowest;
    // Going down with a strict comparison lets the higher mean win a tie. If no mean reaches 128,
    // the peak stays 128 and the check refuses.
    for (uint32_t v = kSaturated; v >= kPeakLowest; --v)
        if (lut[v] > best) {
            best = lut[v];
            peak = v;
        }
    if (peak != kSaturated) return 0;
    // The counter is wider than the rule's bytes, so a last value of 255 would still end the loop.
    // With 1 to 254, columns at 0 are tolerated but a single 254 refuses the band.
    for (uint32_t v = rules.gain_refused_first; v <= rules.gain_refused_last; ++v)
        if (lut[v] != 0) return 0;
    return 1;
}

ColumnCount CountColumns(const ScanImage& record, int32_t left, int32_t right, uint8_t direction,
                         uint32_t at_least) {
    ColumnCount count;
    // Set before the early return, so that a reversed span shows as zero or less and fails the 99
    // percent test.
    count.columns = right - left;
    if (right <= left) return count;
    // For edges 21 and 849 this covers 21 to 848, or 22 to 849 in the other direction: 828 columns
    // each. The walk is upward in both cases, as counts do not depend on order.
    const int32_t first = direction == 0 ? left : left + 1;
    const int32_t last = direction == 0 ? right - 1 : right;
    ForEachColumnMean(record, first, last, [&](uint32_t mean) {
        count.reaching += mean >= at_least ? 1 : 0;
        count.any_dark |= mean == 0;
    });
    return count;
}

bool NinetyNinePercent(const ColumnCount& count) {
    // The product is truncated: of 828 columns 819 are enough, so 9 may fall short.
    return count.columns > 0 && count.reaching >= (count.columns * 99) / 100;
}

bool PatternRefused(const ScanImage& record, int32_t first, int32_t last) {
    const int64_t a = first, b = last;
    // A span outside the range is not judged at all, which answers as not refused.
    if (b - a < kPatternSpanMin || b - a > kPatternSpanMax) return false;
    const uint8_t* row = Row(record, kEdgeRow);
    const auto at = [&](int64_t c) { return EdgeRowPixel(row, record.width, c); };
    for (int64_t c = a; c < b; ++c) {
        const uint8_t p = at(c);
        if (p >= kPatternWhite) continue;
        if (c == a) {
            if (p < kPatternEdge) return true;
        } else if (c == a + 1) {
            if (at(a) < kPatternEdge || p < kPatternNextToEdge) return true;
        } else if (c == b - 1) {
            // Column b is looked at only as the neighbour of the last one: 117 at b - 1 passes
            // with 59 at b, and fails with 58.
            if (at(b) < kPatternEdge || p < kPatternNextToEdge) return true;
        } else {
            return true;
        }
    }
    return false;
}

void LV800_CalibFindEdges(const ScanImage& record, CalibrationEdges& edges) {
    FindEdges(record, edges, kLv800BandRules);
}

int LV800_CalibCheckGain(const ScanImage& record, CalibrationEdges& edges) {
    return CheckGain(record, edges, kLv800BandRules);
}

int LV800_CalibCheckWhite(const ScanImage& record, const CalibrationEdges& edges,
                          uint8_t direction) {
    return NinetyNinePercent(
               CountColumns(record, edges.left, edges.right, direction, kSaturated))
               ? 1
               : 0;
}

int LV800_CalibCheckPattern(const ScanImage& record, int32_t first, int32_t last) {
    // Here 1 means refused, the reverse of the gain and white checks.
    return PatternRefused(record, first, last) ? 1 : 0;
}

}  // namespace tolmarix::lv800
