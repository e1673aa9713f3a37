// The shading measurement's arithmetic and the grey-option calibration's image checks, on
// images made here.
#include <gtest/gtest.h>

#include <vector>

#include "core/scan_image.h"
#include "drivers/rk220g/gray_calibration_checks.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/shading_measurement.h"

namespace tolmarix::rk220g {
namespace {

// A 1728 × 32 image of 8-bit pixels, every column `level` unless said otherwise.
struct Image {
    // Rows follow each other without padding, so column c of row y is at y * 1728 + c; neither
    // index is checked.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(1728 * 32, 0);
    explicit Image(int level) { std::fill(pixels.begin(), pixels.end(), level); }
    void column(int c, int level) {
        for (int y = 0; y < 32; ++y) pixels[y * 1728 + c] = static_cast<uint8_t>(level);
    }
    // The record points into this image's own pixels, so the image must outlive it.
    ScanImage record() { return {1728, 32, 8, pixels.data()}; }
};

class ShadingMeasurement : public ::testing::Test {
protected:
    // The shading model and the running measurement outlive a test, so both are emptied here;
    // otherwise corrections from one test would be the starting point of the next.
    void SetUp() override {
        ClearShading();
        ClearShadingMeasurement();
    }
    // Level `k` measured from eight scans of `image`.
    void Measure(int k, Image& image) {
        // Passes 0 to 6 answer 0 for a level still being measured; pass 7 completes it and answers
        // 1.
        for (int p = 0; p < 7; ++p) ASSERT_EQ(RK220G_AccumulateShadingPass(image.record(), p, k), 0);
        ASSERT_EQ(RK220G_AccumulateShadingPass(image.record(), 7, k), 1);
    }
    ShadingModel& model() { return g_rk220g_shading.model; }
};

TEST_F(ShadingMeasurement, EightPassesGiveTheLevelValueAndEachColumnsCorrection) {
    Image image(100);
    image.column(16, 90);
    image.column(1711, 130);
    image.column(5, 0);  // outside the measured columns: no part of the level value
    Measure(4, image);
    // (1694 × 100 + 90 + 130) / 1696, truncated.
    EXPECT_EQ(model().levels[4], 100);
    // A correction is the level value minus the column's mean: 100 - 90 = 10 for a dark column,
    // 100 - 130 = -30 for a bright one. Column 5 keeps 0 although it reads 0, because the measured
    // columns run from 16 to 1711.
    EXPECT_EQ(model().corrections[4][16], 10);
    EXPECT_EQ(model().corrections[4][1711], -30);
    EXPECT_EQ(model().corrections[4][500], 0);
    EXPECT_EQ(model().corrections[4][5], 0);
    EXPECT_EQ(g_rk220g_shading_level_means[4][16], 90);
}

TEST_F(ShadingMeasurement, ThePassesOfOneLevelAreAveraged) {
    // Four passes at 96 and four at 104 average to (384 + 416) / 8 = 100. The first pass is dark
    // and the last bright, so keeping just one of them would give 96 or 104.
    Image dark(96), bright(104);
    for (int p = 0; p < 8; ++p)
        RK220G_AccumulateShadingPass(p % 2 ? bright.record() : dark.record(), p, 0);
    EXPECT_EQ(g_rk220g_shading_level_means[0][700], 100);
    EXPECT_EQ(model().levels[0], 100);
}

// One refinement step: the columns that deviate, and whether the level then counts as converged
// (1) or needs another scan (0).
struct RefineCase {
    const char* name;
    int level;
    int off;    // columns 10 above the level value
    int zero;   // columns reading 0
    int converged;
};

void PrintTo(const RefineCase& c, std::ostream* os) { *os << c.name; }

class Refinement : public ShadingMeasurement, public ::testing::WithParamInterface<RefineCase> {};

TEST_P(Refinement, ConvergesWithinTheLevelsLimits) {
    const RefineCase& c = GetParam();
    // The level value is set directly instead of being measured, since refinement compares the
    // scan with the stored value. The corrections start at 0 from SetUp.
    model().levels[c.level] = 100;
    Image image(100);
    // The two groups, at most columns 20 to 35 and 400 to 439, do not overlap and lie within the
    // measured columns.
    for (int i = 0; i < c.off; ++i) image.column(20 + i, 110);
    for (int i = 0; i < c.zero; ++i) image.column(400 + i, 0);
    EXPECT_EQ(RK220G_RefineShadingLevel(image.record(), c.level), c.converged);
    if (c.off > 0) {
        // The column is 10 too bright, yet its correction moves by a single step, so larger
        // deviations take repeated scans to work off.
        EXPECT_EQ(model().corrections[c.level][20], -1);
    }
    if (c.zero > 0) {
        // A column reading 0 gets no correction, even in the cases where it counts against
        // convergence.
        EXPECT_EQ(model().corrections[c.level][400], 0);
    }
}

// The cases fix the limits from both sides: level 4 tolerates 5 deviating columns and not 6, level
// 3 tolerates 15, and level 0 fails at 16. Columns reading 0 count at level 2, where 16 of them
// prevent convergence, but 40 of them change nothing at levels 0, 3 and 9.
INSTANTIATE_TEST_SUITE_P(
    ShadingMeasurement, Refinement,
    ::testing::Values(RefineCase{"FiveOffAtLevel4", 4, 5, 0, 1},
                      RefineCase{"SixOffAtLevel4", 4, 6, 0, 0},
                      RefineCase{"SixOffAtLevel15", 15, 6, 0, 0},
                      RefineCase{"FifteenOffAtLevel3", 3, 15, 0, 1},
                      RefineCase{"SixteenOffAtLevel0", 0, 16, 0, 0},
                      RefineCase{"SixteenZeroAtLevel2", 2, 0, 16, 0},
                      RefineCase{"TenOffFiveZeroAtLevel1", 1, 10, 5, 1},
                      RefineCase{"ZeroColumnsCountNothingAtLevel0", 0, 0, 40, 1},
                      RefineCase{"ZeroColumnsCountNothingAtLevel3", 3, 0, 40, 1},
                      RefineCase{"ZeroColumnsCountNothingAtLevel9", 9, 0, 40, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShadingMeasurement, ColumnsWithinOneOfTheLevelValueAreLeftAlone) {
    model().levels[6] = 100;
    Image image(100);
    image.column(30, 99);
    image.column(31, 101);
    image.column(32, 98);
    image.column(33, 102);
    // Converged does not mean untouched: columns 32 and 33 are off by 2 and each get one step, but
    // two such columns are within the limit of this level.
    EXPECT_EQ(RK220G_RefineShadingLevel(image.record(), 6), 1);
    EXPECT_EQ(model().corrections[6][30], 0);
    EXPECT_EQ(model().corrections[6][31], 0);
    EXPECT_EQ(model().corrections[6][32], 1);
    EXPECT_EQ(model().corrections[6][33], -1);
}

// ---- the calibration checks ------------------------------------------------------------------

struct CheckCase {
    // One synthetic sheet with the answers expected from the saturation check and the white check,
    // which are judged independently of each other.
    const char* name;
    int level;      // every sheet column
    int odd_count;  // columns of `odd` in the span
    int odd;
    int saturated;
    int white;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class GrayChecks : public ::testing::TestWithParam<CheckCase> {};

// A sheet from column 10 to 1717 (edges 12 and 1715: 1703 columns tested).
TEST_P(GrayChecks, JudgeTheColumnMeansBetweenTheEdges) {
    const CheckCase& c = GetParam();
    Image image(0);
    for (int x = 10; x <= 1717; ++x) image.column(x, c.level);
    // At most columns 100 to 129 are overwritten, well inside the edges, so the odd columns cannot
    // shift the edges found.
    for (int i = 0; i < c.odd_count; ++i) image.column(100 + i, c.odd);
    shared::SheetEdges::Side edges{};
    // This call has to come first: it fills in the edges that the white check takes as input, and
    // does so even when it answers 0. Each edge is drawn in by two columns, 10 to 12 and 1717 to
    // 1715, and 1715 - 12 = 1703 gives the number of columns tested.
    EXPECT_EQ(RK220G_CheckGainSaturation2(image.record(), edges), c.saturated);
    EXPECT_EQ(edges.start, 12);
    EXPECT_EQ(edges.end, 1715);
    EXPECT_EQ(RK220G_CheckWhiteLevel2(image.record(), edges), c.white);
}

// Saturation needs a peak of 255 and tolerates 30 columns at 252 or at 120, but not one at 200.
// Whiteness needs 1685 columns, so 30 dark ones leave 1703 - 30 = 1673 and fail.
INSTANTIATE_TEST_SUITE_P(
    ShadingMeasurement, GrayChecks,
    ::testing::Values(CheckCase{"AllSaturated", 255, 0, 0, 1, 1},
                      CheckCase{"BrightColumnsAllowed", 255, 30, 252, 1, 1},
                      CheckCase{"DarkColumnsAllowedButNotWhite", 255, 30, 120, 1, 0},
                      CheckCase{"OneGreyColumnFails", 255, 1, 200, 0, 1},
                      CheckCase{"PeakBelow255Fails", 254, 0, 0, 0, 1},
                      // 1703 × 99 / 100 = 1685: 18 dark columns still pass, 19 do not.
                      CheckCase{"EighteenDarkStillWhite", 250, 18, 100, 0, 1},
                      CheckCase{"NineteenDarkNotWhite", 250, 19, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GrayEdges, APixelMustExceed200ToCountAsSheet) {
    Image image(0);
    for (int x = 10; x <= 1717; ++x) image.column(x, 200);
    // The columns at 200 do not count, so the sheet runs from 40 to 1600, and drawing each edge in
    // by two gives 42 and 1598.
    image.column(40, 201);
    image.column(1600, 201);
    shared::SheetEdges::Side edges{};
    RK220G_FindSheetEdges2(image.record(), edges);
    EXPECT_EQ(edges.start, 42);
    EXPECT_EQ(edges.end, 1598);
}

// The family's pattern check on an RK220G calibration image, which no operation calls.
TEST(GrayPattern, FindsADarkPixelOnLine15BetweenColumns782To830Apart) {
    Image image(255);
    // 231 is the brightest value that still counts as dark: the same pixel at 232 is no longer
    // found. Columns 100 and 900 are 800 apart, inside the accepted distance, and 500 lies between
    // them.
    image.pixels[15 * 1728 + 500] = 231;
    EXPECT_EQ(RK220G_CheckCalibrationPattern(image.record(), 100, 900), 1);
    EXPECT_EQ(RK220G_CheckCalibrationPattern(image.record(), 100, 881), 0) << "781 apart";
    image.pixels[15 * 1728 + 500] = 232;
    EXPECT_EQ(RK220G_CheckCalibrationPattern(image.record(), 100, 900), 0);
}

}  // namespace
}  // namespace tolmarix::rk220g
