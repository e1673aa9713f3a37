/*
 * Measures a record's tilt and turns the record by it, keeping the running total in the shared
 * deskew state. The second estimate sees the already turned record, so its angle is what the first
 * turn left over. Any failing step ends the sequence at once.
 */
#include "drivers/rk220k/deskew.h"

#include <cmath>

#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/skew_estimate.h"

namespace tolmarix::rk220k {

double FoldAngle(double angle) {
    if (std::fabs(angle) <= 90) return angle;
    return angle < 0 ? angle + 90 : angle - 90;
}

bool SecondPassApplies(double a1, double a2) {
    return std::fabs(a2) > 0 && std::fabs(a1) > std::fabs(a2) && a2 * a2 >= 0;
}

int TwoPassDeskew(ScanImage& image, const DeskewSteps& steps) {
    double& total = g_rk220k_deskew.deskew_angle;
    // Cleared before measuring, so a failed first estimate leaves 0 and not the previous record's
    // angle.
    total = 0.0;
    double a1 = 0.0;
    if (const int r = steps.first(&a1, &image); r != TOLMARIX_OK) return r;
    a1 = FoldAngle(a1);
    total = a1;
    if (a1 == 0.0) return TOLMARIX_OK;
    if (const int r = steps.rotate(a1, &image); r != TOLMARIX_OK) return r;
    double a2 = 0.0;
    if (const int r = steps.second(&a2, &image); r != TOLMARIX_OK) return r;
    if (!SecondPassApplies(a1, a2)) return TOLMARIX_OK;
    // With a1 = 2.0 and a2 = -0.3 the total is 1.7, set before the turn is tried.
    total = a1 + a2;
    return steps.rotate(a2, &image);
}

int RK220K_DeskewImage(uint32_t width, uint32_t rows, uint32_t depth, uint8_t* data) {
    ScanImage image{static_cast<int32_t>(width), static_cast<int32_t>(rows),
                    static_cast<int32_t>(depth), data};
    return TwoPassDeskew(image, {RK220K_EstimateSkew1, RK220K_EstimateSkew2,
                                 RotationFor(static_cast<int32_t>(depth))});
}

}  // namespace tolmarix::rk220k
