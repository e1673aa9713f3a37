// An edge slope in degrees, to a tenth, through the deskew's table of tangents.
#pragma once

namespace tolmarix::rk220k {

// The tenth of the interval from low to high that x reaches: stepping v from low by
// (high - low) / 10 while t, from 0.0 by repeated additions of 0.1, stays under 1.0, the t at
// which v first exceeds x; 0.0 when it never does.
double RK220K_InterpolateTenths(double low, double high, double x);

// The angle whose tangent is the slope: 0.0 below entry 0 of the table; k plus the tenths
// between entries k and k + 1 for the first k with slope < entry k + 1; -45.0 for a slope of 1
// or more and for one that is not a number.
double RK220K_AngleFromSlope(double slope);

// The value that stands for a slope of 1 or more.
inline constexpr double kSteepSlope = -45.0;

}  // namespace tolmarix::rk220k
