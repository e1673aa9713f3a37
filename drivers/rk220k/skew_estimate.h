// The two skew estimates of a raw scan: pairs of rows (or columns) sampled across the sheet's
// content box, the edge slope of each pair turned into degrees, and the most frequent angle of
// the steadier of two sets of edges.
#pragma once

#include "tolmarix.h"

namespace tolmarix::rk220k {

// First estimate, from pairs of rows placed symmetrically about the quarter points of the box's
// height. 0 with the angle written; 23 when the image is under 100 rows or under 100 columns;
// 24 without data. An image without a box is measured with the box 0, 0, 0, 0 (angle 0.0), and
// one of packed rows (plane factor 0) is measured as angle 0.0 without reading its pixels.
int RK220K_EstimateSkew1(double* angle, ScanImage* image);

// Second estimate, from pairs of rows half the box's height apart when the box is more than
// three times as tall as wide, else from pairs of columns half its width apart. The same results.
int RK220K_EstimateSkew2(double* angle, ScanImage* image);

}  // namespace tolmarix::rk220k
