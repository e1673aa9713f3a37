// The two-pass deskew of raw line data: measure, turn, measure again, and turn once more when
// the second angle is the smaller.
#pragma once

#include <cstdint>

#include "drivers/rk220k/rotation.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// An angle beyond ±90 degrees brought back by 90 toward zero (-135 becomes -45, 120 becomes
// 30); 90 itself stays.
double FoldAngle(double angle);

// Whether a second angle a2 measured after turning by a1 is turned by too: not zero, smaller in
// magnitude than a1, and a number.
bool SecondPassApplies(double a1, double a2);

using Estimate = int (*)(double* angle, ScanImage* image);

struct DeskewSteps {
    Estimate first;
    Estimate second;
    Rotation rotate;
};

// The two passes over the record with the given steps: deskew_angle := 0.0; the first estimate
// folded becomes deskew_angle, and unless it is 0.0 the record is turned by it; then the second
// estimate, and when it applies deskew_angle := a1 + a2 and the record is turned by a2. Answers
// 0, or the first non-zero result of a step, at once.
int TwoPassDeskew(ScanImage& image, const DeskewSteps& steps);

// The two passes over `rows` rows of `width` bytes at `depth` (24 three planes a line, 16 two,
// any other one), in place, with the driver's estimates and the rotation for the depth. Sets
// deskew_angle; answers 0 or the first non-zero result (23, 24).
int RK220K_DeskewImage(uint32_t width, uint32_t rows, uint32_t depth, uint8_t* data);

}  // namespace tolmarix::rk220k
