// The LV800 family's checks of a calibration image of 8-bit pixels: the sensor's edges on row 15,
// whether the front saturates between them, how many of its columns reach a level, and the
// calibration pattern test.
//
// A column's mean is the sum of its pixels in rows 0 to 15 divided by 16, truncated. Pixels
// outside the record (past its width or its height, or in a record not of 8 bits) count as 0, so
// an image that ended early is judged as the zeros it holds.
//
// A check given a direction walks the columns from the left edge up to, not including, the right
// edge (direction 0) or from the right edge down to, not including, the left edge (any other).
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

// What a check answers of a band: refused, passed, or (offset and brightness checks) a column
// that read dark, which ends a search without a value.
inline constexpr int kCheckRefused = 0;
inline constexpr int kCheckPassed = 1;
inline constexpr int kCheckDark = 2;

inline constexpr int32_t kEdgeRow = 15;
inline constexpr int32_t kMeanRows = 16;

// How a driver of the family judges a calibration band.
struct BandRules {
    // A row-15 pixel above this is the sheet.
    uint8_t lit_above = 0;
    // The gain test fails on any column mean from the first to the last of these.
    uint8_t gain_refused_first = 1;
    uint8_t gain_refused_last = 254;
};
// The LV800: every examined column must average exactly 0 or 255.
inline constexpr BandRules kLv800BandRules{0, 1, 254};

// Searches each edge not yet found on row 15: left is the first lit column + 1, right the last
// lit column - 1. A row without a lit pixel leaves both unfound.
void FindEdges(const ScanImage& record, CalibrationEdges& edges, const BandRules& rules);

// Searches the edges first when neither is found. Counts the means of the columns from left to
// right inclusive: 1 when the most frequent of the means 128 to 255 is 255 (a tie goes to the
// higher mean) and no mean lies in the rules' refused range; else 0.
int CheckGain(const ScanImage& record, CalibrationEdges& edges, const BandRules& rules);

// The columns between the edges in `direction`'s range: how many have a mean of `at_least` or
// more, and whether one has a mean of 0. `columns` is right - left; a span of none or fewer
// counts nothing.
struct ColumnCount {
    int32_t columns = 0;
    int32_t reaching = 0;
    bool any_dark = false;
};
ColumnCount CountColumns(const ScanImage& record, int32_t left, int32_t right, uint8_t direction,
                         uint32_t at_least);

// At least ((right - left) * 99) / 100 columns of a non-empty span counted.
bool NinetyNinePercent(const ColumnCount& count);

// The pattern test on row 15 from column `first` to `last`: false when last - first is below
// 782 or above 830; otherwise true at the first pixel of the columns first to last - 1 that is
// below 232 and not allowed there. At `first` a pixel from 59 is allowed; at first + 1 one from
// 117 when column `first` is from 59; at last - 1 one from 117 when column `last` is from 59.
bool PatternRefused(const ScanImage& record, int32_t first, int32_t last);

// The LV800's checks.
void LV800_CalibFindEdges(const ScanImage& record, CalibrationEdges& edges);
int LV800_CalibCheckGain(const ScanImage& record, CalibrationEdges& edges);
// 1 when at least ((right - left) * 99) / 100 of the columns have a mean of 255; else 0 (also
// for an empty span).
int LV800_CalibCheckWhite(const ScanImage& record, const CalibrationEdges& edges,
                          uint8_t direction = 0);
// 1 when the pattern test refuses the row, else 0. No step of the calibration runs it.
int LV800_CalibCheckPattern(const ScanImage& record, int32_t first, int32_t last);

}  // namespace tolmarix::lv800
