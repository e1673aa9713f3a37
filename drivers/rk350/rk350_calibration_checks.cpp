/*
 * Judges an 8-bit calibration image one third of its row at a time. The edge search on a single
 * row fills each third's first and last column in the caller's CalibrationSegments, and the gain,
 * offset and ratio checks then average the columns between them. The offset and ratio checks only
 * read those columns, so the edges must have been searched before; the gain check does that by
 * itself. The ratio check also keeps segment 0's percentages in the same structure, so segment 0
 * has to come before segments 1 and 2.
 */
#include "drivers/rk350/rk350_calibration_checks.h"

#include <algorithm>
#include <vector>

#include "core/scan_image.h"
#include "drivers/rk350/rk350_image_reader.h"
#include "drivers/shared/calibration_checks.h"

namespace tolmarix::rk350 {
namespace {

// A first row and a row count: 2 and 15 take rows 2 to 16, while the ratio check's 0 and 15 take
// rows 0 to 14.
constexpr shared::TestLines kTestRows{2, 15};
constexpr shared::TestLines kWhiteRatioRows{0, 15};
constexpr uint8_t kWhite = 255;
constexpr uint8_t kOffsetWhite = 254;
constexpr int32_t kSheetEdgeRow = 15;
constexpr int64_t kSheetEdgeMinSpan = 782;
constexpr int64_t kSheetEdgeMaxSpan = 830;
constexpr uint8_t kSheetEdgeLimit = 232;
constexpr uint8_t kSheetEdgeOuterLimit = 59;
constexpr uint8_t kSheetEdgeInnerLimit = 117;

// The pixel at row `row`, column `column`, 0 outside the record.
uint8_t Pixel(const ScanImage& record, int32_t row, int64_t column) {
    // A column equal to the width must read as 0: the sheet-edge check looks at its end column,
    // and without the test that would index past the row.
    if (record.data == nullptr || record.bits != 8 || row < 0 || row >= record.height ||
        column < 0 || column >= record.width)
        return 0;
    return record.data[static_cast<size_t>(row) *
                           static_cast<size_t>(ScanImageStride(record.width, 8)) +
                       static_cast<size_t>(column)];
}

bool BothFound(const SegmentEdges& e) { return e.first_found != 0 && e.last_found != 0; }

// The segment's columns from the first up to, not including, the last: none for a number above 2.
SegmentColumns OpenColumns(const CalibrationSegments& segments, uint8_t segment) {
    // The empty result has first and last both 0, which callers see as a span of no columns.
    if (segment >= kSegments) return {};
    return {segments.edges[segment].first, segments.edges[segment].last};
}

int64_t CountAtLeast(const std::vector<uint8_t>& means, uint8_t level) {
    return std::count_if(means.begin(), means.end(), [&](uint8_t m) { return m >= level; });
}

}  // namespace

SegmentColumns SegmentRange(int dpi, int segment) {
    // The 2592 is the width for a resolution outside the table. At 200 DPI a third is 1728 / 3 =
    // 576, so segment 1 covers columns 576 to 1151.
    const auto third = static_cast<int32_t>(RowWidthAt(dpi, 2592) / kSegments);
    return {segment * third, (segment + 1) * third - 1};
}

void RK350_FindSegmentEdges(const ScanImage& record, int segment, int dpi, SegmentEdges& edges) {
    const SegmentColumns range = SegmentRange(dpi, segment);
    if (edges.first_found == 0) {
        edges.first = 0;
        for (int32_t c = range.first; c < range.last; ++c)
            if (Pixel(record, kEdgeRow, c) >= kEdgeLevel) {
                // With the first bright pixel at column 12, segment 0 starts at 13; the other
                // segments start on the bright column itself.
                edges.first = segment == 0 ? c + 1 : c;
                edges.first_found = 1;
                break;
            }
    }
    if (edges.last_found == 0) {
        edges.last = 0;
        for (int32_t c = range.last; c >= range.first; --c)
            if (Pixel(record, kEdgeRow, c) >= kEdgeLevel) {
                // Stepping back can put the last column before the first: a lone bright column 700
                // in segment 2 gives 700 and 698, which the offset and ratio checks take as an
                // empty span.
                edges.last = segment == 2 ? c - 2 : c;
                edges.last_found = 1;
                break;
            }
    }
}

int RK350_CheckGainSaturated(const ScanImage& record, uint8_t side, uint8_t segment, int dpi,
                             CalibrationSegments& segments) {
    // All segments are searched before the side is tested, so a call for another side still fills
    // the edges. Edges found once are kept, and later images are judged over the same columns
    // while the flags stay set.
    for (int k = 0; k < kSegments; ++k) {
        SegmentEdges& e = segments.edges[static_cast<size_t>(k)];
        if (e.first_found == 0 && e.last_found == 0) RK350_FindSegmentEdges(record, k, dpi, e);
    }
    if (side != 0 || segment >= kSegments) return 0;
    // Without both edges the segment has shown no sheet: there is nothing to judge.
    const SegmentEdges& e = segments.edges[segment];
    if (!BothFound(e)) return 0;
    return shared::SaturatedOrDark(shared::CalibrationColumnMeans(record, e.first, e.last, kTestRows));
}

int RK350_CheckOffsetSaturated(const ScanImage& record, uint8_t side, uint8_t segment,
                               const CalibrationSegments& segments) {
    const SegmentColumns c = OpenColumns(segments, segment);
    // A span of no columns shows no white sheet.
    if (side != 0 || c.last <= c.first) return 0;
    const int64_t white =
        CountAtLeast(shared::CalibrationColumnMeans(record, c.first, c.last - 1, kTestRows),
                     kOffsetWhite);
    // The integer division rounds the threshold down: 250 columns need 247 white ones, so three
    // may be darker.
    return white >= (c.last - c.first) * 99 / 100 ? 1 : 0;
}

int RK350_CompareWhiteRatio(const ScanImage& record, uint8_t side, uint8_t segment,
                            CalibrationSegments& segments) {
    const SegmentColumns c = OpenColumns(segments, segment);
    const int32_t span = c.last - c.first;
    if (span <= 0) return 0;
    int64_t white = 0;
    int64_t other = 0;
    if (side == 0) {
        const auto means = shared::CalibrationColumnMeans(record, c.first, c.last - 1,
                                                         kWhiteRatioRows);
        white = std::count(means.begin(), means.end(), kWhite);
        other = static_cast<int64_t>(means.size()) - white;
    }
    // Both percentages are truncated: 200 white columns of 270 give 74, the other 70 give 25.
    const auto white_ratio = static_cast<int32_t>(white * 100 / span);
    const auto other_ratio = static_cast<int32_t>(other * 100 / span);
    if (segment == 0) {
        segments.white_ratio = white_ratio;
        segments.non_white_ratio = other_ratio;
        return 1;
    }
    // As the two shares make up nearly 100 together, both tests hold only for almost equal
    // segments: kept ratios of 74 and 25 accept 74 and 25 but not 73 and 26.
    return segments.white_ratio >= white_ratio && segments.non_white_ratio >= other_ratio ? 1 : 0;
}

int RK350_CheckSheetEdge(const ScanImage& record, int32_t first, int32_t end) {
    const int64_t span = int64_t{end} - first;
    if (span < kSheetEdgeMinSpan || span > kSheetEdgeMaxSpan) return 0;
    const auto at = [&](int64_t c) { return Pixel(record, kSheetEdgeRow, c); };
    for (int64_t c = first; c < end; ++c) {
        const uint8_t p = at(c);
        // A pixel of 232 or more passes in any column without a look at its neighbour; only darker
        // ones go on to the exceptions for the border columns.
        if (p >= kSheetEdgeLimit) continue;
        bool passes = false;
        if (c == first)
            passes = p >= kSheetEdgeOuterLimit;
        else if (c == int64_t{first} + 1)
            passes = at(first) >= kSheetEdgeOuterLimit && p >= kSheetEdgeInnerLimit;
        else if (c == int64_t{end} - 1)
            passes = at(end) >= kSheetEdgeOuterLimit && p >= kSheetEdgeInnerLimit;
        if (!passes) return 1;
    }
    return 0;
}

}  // namespace tolmarix::rk350
