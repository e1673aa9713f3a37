// The RK220G's measurement of its shading model on a white sheet, one level at a time: eight
// uncorrected scans give each column's mean at the level, the level value (their mean over the
// measured columns) and a first correction per column; corrected scans then nudge each
// correction by one until the corrected columns lie within one of the level value.
//
// Columns 16 to 1711 are measured; a column mean is taken over lines 8 to 23 of a 1728-pixel
// calibration image. The results go into the host's shading model (g_rk220g_shading).
#pragma once

#include <array>
#include <cstdint>

#include "drivers/rk220g/shading_correction.h"
#include "tolmarix.h"

namespace tolmarix::rk220g {

inline constexpr int kShadingPasses = 8;
inline constexpr int kFirstShadingColumn = 16;
inline constexpr int kLastShadingColumn = 1711;
inline constexpr int kMeasuredColumns = kLastShadingColumn - kFirstShadingColumn + 1;  // 1696

// Each pass's column means of the level being measured.
extern std::array<std::array<int32_t, kShadingColumns>, kShadingPasses>
    g_rk220g_shading_pass_means;
// Each level's column means, the mean of its eight passes.
extern std::array<std::array<int32_t, kShadingColumns>, kShadingLevels>
    g_rk220g_shading_level_means;

// Both tables 0 (the start of a measurement, and tests).
void ClearShadingMeasurement();

// Pass `pass` (0 to 7) of level `level` (0 to 15): pass 0 clears the pass rows first; the
// record's column means go to the pass's row. After pass 7 the level's column means, its level
// value and its corrections (level value - column mean) are computed: 1 then, else 0.
int RK220G_AccumulateShadingPass(const ScanImage& record, int pass, int level);

// One refinement of level `level` from a scan corrected with its corrections: a column whose
// mean is not 0 and lies more than one below the level value gets a correction one higher, more
// than one above one lower; either counts as off. At levels 1 and 2 a column mean of 0 counts as
// off and as a zero column (at other levels it counts for nothing). 1 when the level has
// converged (levels 0 to 3: at most 15 off and at most 25 zero columns; 4 to 15: at most 5 off),
// else 0.
int RK220G_RefineShadingLevel(const ScanImage& record, int level);

}  // namespace tolmarix::rk220g
