// The LV800N's checks of a calibration band, over the LV800 family's: the sheet is what row 15
// lights above 10, the gain test wants every examined column at 251 to 255, and the offset and
// brightness tests answer 2 when a column between the edges reads dark (mean 0).
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_calibration_checks.h"
#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {

inline constexpr lv800::BandRules kLv800nBandRules{10, 0, 250};

void LV800N_CalibFindEdges(const ScanImage& record, lv800::CalibrationEdges& edges);
int LV800N_CalibCheckGain(const ScanImage& record, lv800::CalibrationEdges& edges);
// 2 a column reads dark; 1 when at least ((right - left) * 99) / 100 of the columns have a mean
// of 220 or more; else 0 (also for an empty span).
int LV800N_CalibCheckOffset(const ScanImage& record, const lv800::CalibrationEdges& edges,
                            uint8_t direction = 0);
// 2 a column reads dark; 1 when at least 99.1 % of the columns have a mean of 250 or more and
// every column more than 30 inside the edges has a mean of 255; else 0 (also for an empty
// span).
int LV800N_CalibCheckBright(const ScanImage& record, const lv800::CalibrationEdges& edges,
                            uint8_t direction = 0);
// 99 when the pattern test refuses the row, else 0. No step of the calibration runs it.
int LV800N_CalibCheckPattern(const ScanImage& record, int32_t first, int32_t last);

}  // namespace tolmarix::lv800n
