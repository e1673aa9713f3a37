// The RK350 family's checks of a calibration image (8 bits per pixel, rows as wide as the
// resolution): the sensor edges each third of the row shows on row 5, whether a third saturates
// between its edges and whether it reads white there.
//
// A column's mean is the sum of its pixels over rows 2 to 16 divided by 15, truncated. Pixels
// outside the record (past its width or its height, or in a record that is not of 8 bits) count
// as 0, so an image that ended early is judged as the zeros its cleared buffer holds.
#pragma once

#include <cstdint>

#include "drivers/rk350/calibration_segments.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

inline constexpr int32_t kEdgeRow = 5;
inline constexpr uint8_t kEdgeLevel = 11;  // a pixel of this level or more on row 5 is sheet

// A third of the row at a resolution, both ends included: 288 columns at 100 DPI, 576 at 200
// and 864 at 300 (any other resolution as 300).
struct SegmentColumns {
    int32_t first = 0;
    int32_t last = 0;
};
SegmentColumns SegmentRange(int dpi, int segment);

// Row 5 within the segment's columns: the first column from its start (its last column not
// looked at) and the last from its end, each where its flag is clear. The first pixel of level
// 11 or more gives the first column (one column on for segment 0) and the last (two columns back
// for segment 2) and sets its flag; without one both stay 0 and clear.
void RK350_FindSegmentEdges(const ScanImage& record, int segment, int dpi, SegmentEdges& edges);

// Searches the edges of every segment whose two flags are both clear. 1 when, on side 0, both
// edges of `segment` are found and, over its columns from the first to the last inclusive, at
// least one mean is 255 and every other is 0 or 255; else 0. A segment whose edges were never
// found has no columns to judge.
int RK350_CheckGainSaturated(const ScanImage& record, uint8_t side, uint8_t segment, int dpi,
                             CalibrationSegments& segments);

// 1 when, on side 0, of the segment's columns from the first up to (not including) the last, at
// least (last - first) × 99 / 100 have a mean of 254 or more; else 0, also for a segment of no
// columns or a number above 2.
int RK350_CheckOffsetSaturated(const ScanImage& record, uint8_t side, uint8_t segment,
                               const CalibrationSegments& segments);

// No operation calls the two below.
// Over the segment's columns from the first up to the last, the percentages whose mean over rows
// 0 to 14 is 255 (white) and is not (other sides count none). Segment 0 keeps them as the white
// ratios and answers 1; segments 1 and 2 answer 1 when the kept ratios are at least theirs. 0
// for a segment of no columns.
int RK350_CompareWhiteRatio(const ScanImage& record, uint8_t side, uint8_t segment,
                            CalibrationSegments& segments);

// Row 15 between columns 782 to 830 apart (end - first; else 0), from the first column up to the
// end column: 1 at the first pixel below its limit, which is 59 for the first column, 117 for the
// second and for the one before the end (the end column's pixel itself also needing 59), and 232
// for every other; 0 when none is.
int RK350_CheckSheetEdge(const ScanImage& record, int32_t first, int32_t end);

}  // namespace tolmarix::rk350
