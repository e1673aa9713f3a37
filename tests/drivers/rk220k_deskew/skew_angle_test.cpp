// Edge slopes to degrees: the table of tangents, the tenths between two entries, the steep-slope
// value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/skew_angle.h"

namespace tolmarix {
namespace {

using rk220k::g_rk220k_deskew;
using rk220k::RK220K_AngleFromSlope;
using rk220k::RK220K_InterpolateTenths;

TEST(DeskewStateAtLoad, HoldsTheThresholdTheTangentsAndNoAngle) {
    EXPECT_EQ(g_rk220k_deskew.edge_threshold, 128);
    EXPECT_EQ(g_rk220k_deskew.deskew_angle, 0.0);
    const auto& t = g_rk220k_deskew.tan_table;
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[1], 0.0174551);
    EXPECT_EQ(t[5], 0.0874887);
    EXPECT_EQ(t[6], 0.105104);
    EXPECT_EQ(t[30], 0.57735);
    EXPECT_EQ(t[45], 1.0);
}

TEST(DeskewStateAtLoad, TangentsAreTheDegreesRoundedAndRiseStrictly) {
    const auto& t = g_rk220k_deskew.tan_table;
    for (int k = 0; k < 45; ++k) {
        SCOPED_TRACE(k);
        const double places = k >= 1 && k <= 5 ? 1e7 : 1e6;
        EXPECT_NEAR(t[k], std::round(std::tan(k * 3.141592653589793 / 180) * places) / places,
                    1e-12);
        EXPECT_LT(t[k], t[k + 1]);
    }
}

TEST(DeskewState, ResetPutsTheAngleBack) {
    g_rk220k_deskew.deskew_angle = 3.4;
    rk220k::ResetDeskewState();
    EXPECT_EQ(g_rk220k_deskew.deskew_angle, 0.0);
}

TEST(SlopeToAngle, ReadsTheTableToATenthOfADegree) {
    struct Case {
        double slope, degrees;
    };
    const Case cases[] = {
        {0.0, 0.0},         {0.01, 0.5},   {0.0174551, 1.0}, {0.05, 2.8},   {0.08, 4.5},
        {0.5, 26.5},        {0.9999, 44.9}, {0.0349208, 2.0}, {0.57735, 30.0},
        {0.0174550, 0.9},   // just under entry 1: the last tenth of the first degree
        {-0.1, 0.0},        // below entry 0
        {1.0, -45.0},       // entry 45 itself: steep
        {7.5, -45.0},
        {std::numeric_limits<double>::infinity(), -45.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slope);
        EXPECT_NEAR(RK220K_AngleFromSlope(c.slope), c.degrees, 1e-9);
    }
}

TEST(SlopeToAngle, NotANumberIsSteep) {
    EXPECT_EQ(RK220K_AngleFromSlope(std::numeric_limits<double>::quiet_NaN()), -45.0);
}

TEST(SlopeToAngle, EachEntryIsItsWholeDegree) {
    const auto& t = g_rk220k_deskew.tan_table;
    for (int k = 0; k < 45; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(RK220K_AngleFromSlope(t[k]), static_cast<double>(k));
    }
}

// The tenths are summed, not computed: after nine additions of 0.1 the value is just under 0.9,
// and the loop makes an eleventh step at just under 1.0.
TEST(Tenths, CarryTheRoundingOfTheirSum) {
    double ninth = 0.0, tenth = 0.0;
    for (int i = 0; i < 9; ++i) ninth += 0.1;
    tenth = ninth + 0.1;
    struct Case {
        double low, high, x, tenths;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.05, 0.0},    // the first step already passes x
        {0.0, 1.0, -3.0, 0.0},    // x below the interval
        {0.0, 1.0, 0.25, 0.2},    // 0.3 is the first step above 0.25
        {0.0, 1.0, 0.95, ninth},  // 1.0 passes at the tenth step
        {0.0, 1.0, 1.05, tenth},  // only the eleventh step, at 1.1, passes
        {0.0, 1.0, 1.2, 0.0},     // never passed
        {2.0, 2.0, 2.0, 0.0},     // an empty interval never passes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RK220K_InterpolateTenths(c.low, c.high, c.x), c.tenths);
    }
    EXPECT_NE(ninth, 0.9);
    EXPECT_LT(tenth, 1.0);
}

}  // namespace
}  // namespace tolmarix
