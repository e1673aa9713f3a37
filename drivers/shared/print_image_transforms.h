// Two more steps on 8-bit print images whose rows are `width` bytes long: a quarter-turn
// rotation and a stretch to the canvas height by repeating rows. The same rules as the other
// print-image steps: in place, 11 for an absent record or no data, 12 for a geometry the step
// cannot take, the record then unchanged.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::shared {

// Angle 90: row y, column x goes to row x, column h - 1 - y; 180: row h - 1 - y, column w - 1 - x;
// 270: row w - 1 - x, column y; 90 and 270 swap width and height. 8 for any other angle.
int RotatePrintImage(int angle, ScanImage* record);

// Stretches the record to `lines` rows (f = lines / h in double precision; the new height is the
// integer part of h × f, at most `most_lines`, which is `lines` unless given): source row i goes
// to row t = integer part of i × f, and, where t moved on by 2 or more from the previous row's
// t, to every row from that t through t. Rows nothing reaches stay white.
int StretchPrintImage(ScanImage* record, int32_t lines, int32_t most_lines = 0);

// Resamples the record to exactly `lines` rows, each the nearest source row above it: row r
// takes source row r × h / lines (integer division), so every source row is kept when the image
// grows and rows are dropped evenly when it shrinks.
int ResamplePrintImage(ScanImage* record, int32_t lines);

}  // namespace tolmarix::shared
