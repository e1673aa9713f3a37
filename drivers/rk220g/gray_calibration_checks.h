// The checks of the RK220G's grey-option calibration on a 1728-pixel calibration image: the
// sheet's edges on line 5 (a pixel above 200 is sheet), whether the sheet saturates between
// them, and whether it reads as white. A column's mean is the sum of its 16 pixels on lines 8 to
// 23 divided by 16, truncated.
#pragma once

#include <cstdint>

#include "drivers/shared/calibration_checks.h"

namespace tolmarix::rk220g {

inline constexpr uint8_t kGraySheetAbove = 200;
inline constexpr shared::TestLines kGrayTestLines{.first = 8, .count = 16};

// As the family's edge search, with the pixel limit 200.
void RK220G_FindSheetEdges2(const ScanImage& record, shared::SheetEdges::Side& edges);

// Searches the edges first. 1 when both are found and, over the column means from start to
// end - 1, the most frequent mean of 128 to 255 (a tie going to the higher) is 255 and no mean
// lies in 176 to 249; else 0.
int RK220G_CheckGainSaturation2(const ScanImage& record, shared::SheetEdges::Side& edges);

// 1 when both edges are found, end lies past start, and of the columns from start to end - 1 at
// least (end - start) * 99 / 100 have a mean of 250 or more; else 0.
int RK220G_CheckWhiteLevel2(const ScanImage& record, const shared::SheetEdges::Side& edges);

// The family's pattern check (line 15, two columns 782 to 830 apart), which the RK220G shares
// unchanged. No operation calls it.
inline int RK220G_CheckCalibrationPattern(const ScanImage& record, int32_t start, int32_t end) {
    return shared::RK220_CheckCalibrationPattern(record, start, end);
}

}  // namespace tolmarix::rk220g
