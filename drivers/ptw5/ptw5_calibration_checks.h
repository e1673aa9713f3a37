// The PTW5 family's checks of a calibration image (8 bits per pixel, 864 columns): where the
// sensor's edges lie, whether a side saturates between them (the gain test), whether it reads as
// full white (the white test), and a pattern test that no operation calls.
//
// Rows 0 to 15 are the test rows: a column's mean is the sum of its 16 pixels there divided by
// 16, truncated. The edges are searched on row 5 as the RK220 family does (the first and last
// pixel above 10, moved inward by the driver's inset; not searched again once either is found).
// An image with fewer than 16 rows, or not of 8 bits, fails both tests. What differs between the
// family's drivers is in their CalibrationChecks.
#pragma once

#include <cstdint>

#include "drivers/shared/sheet_edges.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

struct CalibrationChecks {
    int32_t edge_inset = 2;          // columns between a sheet's last pixel and its edge
    int32_t white_per_mille = 990;   // the share of columns the white test needs, in 1/1000
};

// The PTW5's: edges 2 columns inside the sheet, 99 % of the columns white.
inline constexpr CalibrationChecks kPtw5CalibrationChecks{};

// Searches the side's edges when neither is known yet; a side whose row 5 holds no sheet stays
// unfound, its edges 0.
void CalibFindEdges(const ScanImage& image, shared::SheetEdges::Side& edges,
                    const CalibrationChecks& checks = kPtw5CalibrationChecks);

// Searches the side's edges when neither is known. 1 when both are known and, of the column
// means from the left edge to the right edge inclusive, the most frequent among 128..255 is 255
// (on equal counts the higher mean wins) and none lies in 176..239; else 0.
int CalibCheckGain(const ScanImage& image, shared::SheetEdges::Side& edges,
                   const CalibrationChecks& checks = kPtw5CalibrationChecks);

// 1 when, of the columns from the left edge up to the right edge (excluded), at least
// ((right - left) × per-mille / 10, cut toward zero) / 100 have a mean of exactly 255; else 0.
int CalibCheckWhite(const ScanImage& image, const shared::SheetEdges::Side& edges,
                    const CalibrationChecks& checks = kPtw5CalibrationChecks);

// Row 15 walked from `left` up to `right` (excluded), with right - left from 782 to 830 and both
// columns inside the image: pixels of 232 and above are passed over; a darker one passes the test
// at once, except at the left column (it passes below 59), at the column after it (below 117, or
// the left column's pixel below 59) and at the column before the right one (below 117, or the
// right column's pixel below 59), where the walk goes on otherwise. 1 pass; 0 the walk reached
// the right column, or the span or row is not there. No operation calls it.
int CalibCheckPattern(const ScanImage& image, int32_t left, int32_t right);

}  // namespace tolmarix::ptw5
