// The PTW5 family's checks of a calibration image (8 bits per pixel, 864 columns): whether a side
// saturates between its sensor edges (the gain test) and whether it reads as full white (the
// white test).
//
// Rows 0 to 15 are the test rows: a column's mean is the sum of its 16 pixels there divided by
// 16, truncated. The edges are searched on row 5 as the RK220 family does (first pixel above 10
// + 2, last - 2, not searched again once either is found). An image with fewer than 16 rows, or
// not of 8 bits, fails both tests.
#pragma once

#include <cstdint>

#include "drivers/rk220/sheet_edges.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

// Searches the side's edges when neither is known. 1 when both are known and, of the column
// means from the left edge to the right edge inclusive, the most frequent among 128..255 is 255
// (on equal counts the higher mean wins) and none lies in 176..239; else 0.
int CalibCheckGain(const ScanImage& image, rk220::SheetEdges::Side& edges);

// 1 when, of the columns from the left edge up to the right edge (excluded), at least
// (right - left) * 99 / 100 have a mean of exactly 255; else 0.
int CalibCheckWhite(const ScanImage& image, const rk220::SheetEdges::Side& edges);

}  // namespace tolmarix::ptw5
