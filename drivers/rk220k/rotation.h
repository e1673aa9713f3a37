// Rotation of raw line data about its centre, in place: a line is three (24 bits), two (16 bits)
// or one (any other depth) consecutive rows of `width` bytes, the planes of the line, and every
// plane of a pixel moves together.
#pragma once

#include "tolmarix.h"

namespace tolmarix::rk220k {

// Each output pixel (x, y) takes the source line sy = -s(x - cx) + c(y - cy) + cy and column
// sx = c(x - cx) + s(y - cy) + cx, with cx = width / 2, cy = lines / 2, s and c the sine and
// cosine of the angle, all in float; a source outside the lines, or at or beyond the last column,
// gives 0. The three-plane member truncates sy and sx toward zero, the others round them (the
// float widened, plus 0.5, truncated). Rows after the last whole line are left as they are.
// 0; 0 with nothing changed for an angle of exactly 0.0; 24 without data; 99 when the memory
// for the work (the position tables and copies of the source lines still to be read) cannot be
// had (nothing changed).
int RK220K_RotatePlanes3(double angle, ScanImage* image);
int RK220K_RotatePlanes2(double angle, ScanImage* image);
int RK220K_RotatePlane1(double angle, ScanImage* image);

using Rotation = int (*)(double angle, ScanImage* image);

// The member for a depth: three planes at 24 bits, two at 16, one at any other.
Rotation RotationFor(int depth);

}  // namespace tolmarix::rk220k
