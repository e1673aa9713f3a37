// The two-pass deskew: the angles folded and added, when the second pass turns, what a failed
// step leaves, and made-up scans straightened end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "drivers/rk220k/deskew.h"
#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/edge_finders.h"
#include "drivers/rk220k/skew_estimate.h"
#include "tests/drivers/rk220k_deskew/synthetic_scan.h"

namespace tolmarix {
namespace {

using rk220k::g_rk220k_deskew;
using rk220k::RK220K_DeskewImage;
using testing::RawScan;
using testing::TurnedSheet;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DeskewAngles, BeyondNinetyDegreesFoldBackByNinety) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{-135.0, -45.0}, {120.0, 30.0}, {90.0, 90.0},  {-90.0, -90.0},
                          {90.5, 0.5},     {-180.0, -90.0}, {3.0, 3.0}, {-45.0, -45.0}};
    for (const auto& c : cases) EXPECT_EQ(rk220k::FoldAngle(c.in), c.out) << c.in;
}

TEST(DeskewAngles, TheSecondTurnsOnlyWhenSmallerNonZeroAndANumber) {
    struct Case {
        double a1, a2;
        bool applies;
    };
    const Case cases[] = {{3.0, 0.4, true},  {3.0, -0.4, true},  {-2.0, 1.9, true},
                          {3.0, 3.0, false}, {3.0, -3.0, false}, {3.0, 0.0, false},
                          {3.0, -0.0, false}, {0.4, 3.0, false}, {3.0, kNaN, false}};
    for (const auto& c : cases)
        EXPECT_EQ(rk220k::SecondPassApplies(c.a1, c.a2), c.applies) << c.a1 << ", " << c.a2;
}

// Steps that answer what a case gives them and record the turns asked for.
struct Script {
    int first_result = 0;
    double first_angle = 0.0;
    int second_result = 0;
    double second_angle = 0.0;
    std::vector<int> rotate_results;  // one per turn; 0 beyond
    std::vector<double> turns;
    int second_calls = 0;
};
Script g_script;

int FirstStep(double* angle, ScanImage*) {
    if (g_script.first_result == 0) *angle = g_script.first_angle;
    return g_script.first_result;
}
int SecondStep(double* angle, ScanImage*) {
    ++g_script.second_calls;
    if (g_script.second_result == 0) *angle = g_script.second_angle;
    return g_script.second_result;
}
int TurnStep(double angle, ScanImage*) {
    const size_t k = g_script.turns.size();
    g_script.turns.push_back(angle);
    return k < g_script.rotate_results.size() ? g_script.rotate_results[k] : 0;
}

TEST(TwoPassDeskew, TurnsByTheFirstAngleAndByASmallerSecond) {
    struct Case {
        const char* what;
        Script script;
        int result;
        std::vector<double> turns;
        double total;
        int second_calls;
    };
    const Case cases[] = {
        {"straight", {.first_angle = 0.0}, 0, {}, 0.0, 0},
        {"two turns", {.first_angle = 3.0, .second_angle = 0.4}, 0, {3.0, 0.4}, 3.4, 1},
        {"second as large", {.first_angle = 3.0, .second_angle = 3.0}, 0, {3.0}, 3.0, 1},
        {"second zero", {.first_angle = 3.0, .second_angle = 0.0}, 0, {3.0}, 3.0, 1},
        {"second not a number", {.first_angle = 3.0, .second_angle = kNaN}, 0, {3.0}, 3.0, 1},
        {"folded", {.first_angle = -135.0, .second_angle = 0.0}, 0, {-45.0}, -45.0, 1},
        {"folded, then a second", {.first_angle = 120.0, .second_angle = -1.5}, 0, {30.0, -1.5},
         28.5, 1},
        {"first estimate fails", {.first_result = 23, .first_angle = 3.0}, 23, {}, 0.0, 0},
        {"second estimate fails", {.first_angle = 3.0, .second_result = 24}, 24, {3.0}, 3.0, 1},
        {"first turn fails", {.first_angle = 3.0, .rotate_results = {24}}, 24, {3.0}, 3.0, 0},
        {"second turn fails",
         {.first_angle = 3.0, .second_angle = 0.4, .rotate_results = {0, 99}}, 99, {3.0, 0.4},
         3.4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_script = c.script;
        g_rk220k_deskew.deskew_angle = 11.0;  // any earlier deskew
        ScanImage image{200, 200, 8, nullptr};
        EXPECT_EQ(rk220k::TwoPassDeskew(image, {FirstStep, SecondStep, TurnStep}), c.result);
        EXPECT_EQ(g_script.turns, c.turns);
        EXPECT_DOUBLE_EQ(g_rk220k_deskew.deskew_angle, c.total);
        EXPECT_EQ(g_script.second_calls, c.second_calls);
    }
}

// The columns of the sheet's left edge in the middle half of its lines.
std::vector<int32_t> LeftEdges(RawScan& scan, int planes) {
    std::vector<int32_t> edges;
    const int lines = scan.rows() / planes;
    for (int y = lines / 4; y < 3 * lines / 4; ++y) {
        int32_t e = 0, unused = 0;
        rk220k::RK220K_FindRowEdges(static_cast<uint32_t>(y * planes), 0, 1, &e, &unused,
                                    scan.record());
        edges.push_back(e);
    }
    return edges;
}

// A straight sheet is measured as 0 and not turned; an image under 100 rows is refused before
// anything is measured. Either way the image stays as it is.
TEST(DeskewImage, LeavesAStraightSheetOrARefusedImageAsItIs) {
    struct Case {
        const char* what;
        int width, lines, bits;
        double degrees;
        int result;
    };
    const Case cases[] = {{"straight", 600, 500, 24, 0.0, TOLMARIX_OK},
                          {"99 rows", 300, 99, 8, 5.0, TOLMARIX_BMP_DEPTH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawScan sheet = TurnedSheet(c.width, c.lines, c.bits, c.width * 2 / 3, c.lines * 2 / 3,
                                    c.degrees);
        const auto before = sheet.pixels();
        g_rk220k_deskew.deskew_angle = 5.0;
        EXPECT_EQ(RK220K_DeskewImage(static_cast<uint32_t>(c.width),
                                     static_cast<uint32_t>(sheet.rows()),
                                     static_cast<uint32_t>(c.bits), sheet.record()->data),
                  c.result);
        EXPECT_EQ(g_rk220k_deskew.deskew_angle, 0.0);
        EXPECT_EQ(sheet.pixels(), before);
    }
    EXPECT_EQ(RK220K_DeskewImage(300, 300, 8, nullptr), TOLMARIX_BMP_NO_RECORD);
}

// A sheet turned by a known angle comes out straight: its left edge within a pixel or two over
// the middle half of its lines, every plane of a line alike, and the angle reported.
TEST(DeskewImage, StraightensATurnedSheetAtEachDepth) {
    struct Case {
        int bits;
        double degrees;
    };
    const Case cases[] = {{8, 2.5}, {8, -3.0}, {16, 1.5}, {24, 2.0}, {24, -2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.degrees << " degrees");
        const int planes = testing::PlanesOf(c.bits);
        RawScan sheet = TurnedSheet(700, 800, c.bits, 450, 600, c.degrees);
        const auto turned = LeftEdges(sheet, planes);
        ASSERT_GT(*std::max_element(turned.begin(), turned.end()) -
                      *std::min_element(turned.begin(), turned.end()),
                  8);
        ASSERT_EQ(RK220K_DeskewImage(700, static_cast<uint32_t>(sheet.rows()),
                                     static_cast<uint32_t>(c.bits), sheet.record()->data),
                  TOLMARIX_OK);
        EXPECT_NEAR(g_rk220k_deskew.deskew_angle, c.degrees, 0.1 * planes + 0.05);
        const auto straight = LeftEdges(sheet, planes);
        EXPECT_LE(*std::max_element(straight.begin(), straight.end()) -
                      *std::min_element(straight.begin(), straight.end()),
                  2 * planes);
        for (int r = 0; r < sheet.rows(); ++r)
            for (int x = 0; x < sheet.width(); ++x)
                ASSERT_EQ(sheet.at(x, r), sheet.at(x, r / planes * planes)) << x << ", " << r;
    }
}

// A width or row count beyond what a record holds reads as negative: refused, nothing read.
TEST(DeskewImage, RefusesSizesARecordCannotHold) {
    uint8_t one_byte = 0;
    EXPECT_EQ(RK220K_DeskewImage(0x80000000u, 200, 8, &one_byte), TOLMARIX_BMP_DEPTH);
    EXPECT_EQ(RK220K_DeskewImage(200, 0xFFFFFFFFu, 24, &one_byte), TOLMARIX_BMP_DEPTH);
}

}  // namespace
}  // namespace tolmarix
