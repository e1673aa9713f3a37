#include "drivers/rk220k/skew_angle.h"

#include "drivers/rk220k/deskew_state.h"

namespace tolmarix::rk220k {

double RK220K_InterpolateTenths(double low, double high, double x) {
    const double step = (high - low) / 10;
    double v = low;
    // t is summed, not computed as k / 10: after ten additions it is just under 1.0, so the
    // loop makes eleven steps, and the tenths it answers carry the sum's rounding.
    for (double t = 0.0; t < 1.0; t += 0.1) {
        v += step;
        if (v > x) return t;
    }
    return 0.0;
}

double RK220K_AngleFromSlope(double slope) {
    const auto& table = g_rk220k_deskew.tan_table;
    if (slope < table[0]) return 0.0;
    for (int k = 0; k + 1 < static_cast<int>(table.size()); ++k)
        if (slope < table[k + 1]) return k + RK220K_InterpolateTenths(table[k], table[k + 1], slope);
    return kSteepSlope;
}

}  // namespace tolmarix::rk220k
