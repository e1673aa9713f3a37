// How the colour driver's deskew sees a record: raw rows of one byte per pixel, several rows
// (planes) making one scan line at the greater depths.
#pragma once

#include "drivers/rk220k/byte_runs.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// Rows per scan line as the depth gives it: bits / 8 in whole numbers (3 at 24 bits, 2 at 16,
// 1 at 8; 0 for the packed depths 4 and 1).
int PlaneFactor(const ScanImage& image);

// The record's rows: `width` bytes each, `height` rows. A record of plane factor 0 holds packed
// rows, and only the bytes it holds are named: each row's stride bytes. Negative sizes and a
// record without data give no rows.
ByteRows RawRows(const ScanImage& image);

}  // namespace tolmarix::rk220k
