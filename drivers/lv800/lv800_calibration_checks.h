// The LV800 family's checks of a calibration image of 8-bit pixels: the sensor's edges on row 15,
// whether the front saturates between them, and whether it reads as white.
//
// A column's mean is the sum of its pixels in rows 0 to 15 divided by 16, truncated. Pixels
// outside the record (past its width or its height, or in a record not of 8 bits) count as 0, so
// an image that ended early is judged as the zeros it holds.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

inline constexpr int32_t kEdgeRow = 15;
inline constexpr int32_t kMeanRows = 16;

// Searches each edge not yet found on row 15: left is the first non-zero column + 1, right the
// last non-zero column - 1. A row without a lit pixel leaves both unfound.
void LV800_CalibFindEdges(const ScanImage& record, CalibrationEdges& edges);

// Searches the edges first when neither is found. 1 when, over the columns from left to right
// inclusive, at least one mean is 255 and every other is 0 or 255; else 0.
int LV800_CalibCheckGain(const ScanImage& record, CalibrationEdges& edges);

// 1 when right lies past left and of the columns from left to right - 1 at least
// ((right - left) * 99) / 100 have a mean of 255; else 0.
int LV800_CalibCheckWhite(const ScanImage& record, const CalibrationEdges& edges);

}  // namespace tolmarix::lv800
