// The two skew estimates on made-up scans: refusals, a straight sheet, sheets turned by known
// angles at each depth, and bands whose edge slopes fall inside one tenth of a degree.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drivers/rk220k/skew_estimate.h"
#include "tests/drivers/rk220k_deskew/synthetic_scan.h"

namespace tolmarix {
namespace {

using rk220k::RK220K_EstimateSkew1;
using rk220k::RK220K_EstimateSkew2;
using testing::Band;
using testing::RawScan;
using testing::TurnedSheet;

using Estimate = int (*)(double*, ScanImage*);

struct Estimator {
    const char* name;
    Estimate estimate;
};
const Estimator kEstimators[] = {{"first", RK220K_EstimateSkew1},
                                 {"second", RK220K_EstimateSkew2}};

// The middle of the slopes that read as 2.0 degrees (tangents 0.0349208 to 0.0366695): a pair
// of rows (or columns) 1200 apart measures it inside that tenth whatever the pixel rounding.
constexpr double kTwoDegreeSlope = (0.0349208 + 0.0366695) / 2;

int Step(int index, double slope) { return static_cast<int>(std::floor(index * slope)); }

TEST(SkewEstimates, RefuseAMissingRecordAndImagesUnder100By100BeforeReadingPixels) {
    uint8_t one_byte = 0;  // any pixel read beyond it is caught by the sanitizer
    struct Case {
        const char* what;
        ScanImage image;
        int expected;
    };
    const Case cases[] = {
        {"no data", {200, 200, 8, nullptr}, TOLMARIX_BMP_NO_RECORD},
        {"99 rows", {2000, 99, 24, &one_byte}, TOLMARIX_BMP_DEPTH},
        {"99 columns", {99, 2000, 8, &one_byte}, TOLMARIX_BMP_DEPTH},
        {"negative height", {200, -5, 8, &one_byte}, TOLMARIX_BMP_DEPTH},
    };
    for (const auto& e : kEstimators)
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << e.name << ": " << c.what);
            ScanImage image = c.image;
            double angle = 7.0;
            EXPECT_EQ(e.estimate(&angle, &image), c.expected);
            EXPECT_EQ(angle, 7.0);
        }
    for (const auto& e : kEstimators) EXPECT_EQ(e.estimate(nullptr, nullptr), 24) << e.name;
}

TEST(SkewEstimates, OfABlackImageAreZero) {
    RawScan black(200, 200);
    for (const auto& e : kEstimators) {
        double angle = 7.0;
        EXPECT_EQ(e.estimate(&angle, black.record()), TOLMARIX_OK) << e.name;
        EXPECT_EQ(angle, 0.0) << e.name;
    }
}

// A straight sheet at each depth, and one that fills the image (its box reaches the last row
// and column; every pair measured lies inside).
TEST(SkewEstimates, OfAStraightSheetAreZeroAtEveryDepth) {
    struct Case {
        int bits, sheet_width, sheet_lines;
    };
    const Case cases[] = {{8, 400, 360}, {16, 400, 360}, {24, 400, 360}, {8, 600, 500},
                          {24, 600, 500}};
    for (const auto& [bits, sheet_width, sheet_lines] : cases) {
        RawScan sheet = TurnedSheet(600, 500, bits, sheet_width, sheet_lines, 0.0);
        for (const auto& e : kEstimators) {
            SCOPED_TRACE(::testing::Message() << e.name << " at " << bits << " bits, sheet "
                                              << sheet_width << " x " << sheet_lines);
            double angle = 7.0;
            ASSERT_EQ(e.estimate(&angle, sheet.record()), TOLMARIX_OK);
            EXPECT_EQ(angle, 0.0);
        }
    }
}

// A packed record holds rows of its stride only; its angle is 0 whatever it shows.
TEST(SkewEstimates, OfPackedRowsAreZeroWithoutReadingBeyondTheRows) {
    for (const int bits : {1, 4}) {
        const int width = 1001, height = 300;
        std::vector<uint8_t> rows(static_cast<size_t>((width * bits + 31) / 32 * 4) * height);
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = i % 7 < 4 ? 0xFF : 0x00;
        ScanImage image{width, height, bits, rows.data()};
        for (const auto& e : kEstimators) {
            SCOPED_TRACE(::testing::Message() << e.name << " at " << bits << " bits");
            double angle = 7.0;
            EXPECT_EQ(e.estimate(&angle, &image), TOLMARIX_OK);
            EXPECT_EQ(angle, 0.0);
        }
    }
}

// Sheets turned by a known angle on the dark backing, each line as many rows as the depth has
// planes: both estimates find the angle with its sign, rounded down to a tenth of a degree per
// raw row (a line of three planes is three rows, so up to 0.3 degrees low at 24 bits).
TEST(SkewEstimates, OfATurnedSheetFindItsAngle) {
    struct Case {
        int bits;
        double degrees;
    };
    const Case cases[] = {{8, 2.0},   {8, -1.0},  {8, 0.5},   {8, 4.0},  {8, -3.5},
                          {16, 2.0},  {16, -1.5}, {24, 2.0},  {24, -3.0}, {24, 1.0}};
    for (const auto& c : cases) {
        RawScan sheet = TurnedSheet(700, 800, c.bits, 450, 600, c.degrees);
        for (const auto& e : kEstimators) {
            SCOPED_TRACE(::testing::Message()
                         << e.name << " at " << c.bits << " bits, " << c.degrees << " degrees");
            double angle = 99.0;
            ASSERT_EQ(e.estimate(&angle, sheet.record()), TOLMARIX_OK);
            const double planes = testing::PlanesOf(c.bits);
            EXPECT_EQ(std::signbit(angle), std::signbit(c.degrees));
            EXPECT_LE(std::fabs(angle), std::fabs(c.degrees) + 0.05);
            EXPECT_GE(std::fabs(angle), std::fabs(c.degrees) - 0.1 * planes - 0.05);
        }
    }
}

// Left edges stepping right by the two-degree slope as the rows go down, in every row of the
// band: each row pair of the first estimate reads 2.0 degrees per raw row, times the planes of
// a line, with the sign of the step.
TEST(FirstSkewEstimate, IsTheEdgeAngleTimesThePlanesOfALine) {
    struct Case {
        int bits;
        double slope, expected;
        int rows;
    };
    // Rows 300 to 8699 of 9000: the row pairs lie at least 1344 rows apart. Steep bands need
    // fewer.
    const Case cases[] = {
        {8, kTwoDegreeSlope, 2.0, 9000},   {16, kTwoDegreeSlope, 4.0, 9000},
        {24, kTwoDegreeSlope, 6.0, 9000},  {8, -kTwoDegreeSlope, -2.0, 9000},
        {24, -kTwoDegreeSlope, -6.0, 9000},
        // Slopes of 1 or more read as the steep value, without a sign, times the planes.
        {8, 1.5, -45.0, 400},              {24, 1.0, -135.0, 400},
        {24, -1.5, -135.0, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, slope " << c.slope);
        const int first = c.rows / 30, last = c.rows - c.rows / 30 - 1;
        const int shift = Step(last, std::fabs(c.slope));
        const int width = shift + 300;
        RawScan band = Band(width, c.rows, c.bits, first, last, 200, [&](int r) {
            return c.slope > 0 ? Step(r, c.slope) : width - 250 - Step(r, -c.slope);
        });
        double angle = 99.0;
        ASSERT_EQ(RK220K_EstimateSkew1(&angle, band.record()), TOLMARIX_OK);
        EXPECT_EQ(angle, c.expected);
    }
}

// A band 100 columns wide and 3000 rows tall is more than three times as tall as wide: the
// second estimate pairs rows half the height apart.
TEST(SecondSkewEstimate, OfATallBandPairsRows) {
    for (const double slope : {kTwoDegreeSlope, -kTwoDegreeSlope}) {
        SCOPED_TRACE(slope);
        RawScan band = Band(300, 3100, 8, 50, 3049, 100, [&](int r) {
            return slope > 0 ? 20 + Step(r, slope) : 180 - Step(r, -slope);
        });
        double angle = 99.0;
        ASSERT_EQ(RK220K_EstimateSkew2(&angle, band.record()), TOLMARIX_OK);
        EXPECT_EQ(angle, slope > 0 ? 2.0 : -2.0);
    }
}

// The same band with a straight right edge but for a notch of 5 columns where the lower rows
// of the first pairs fall: the right edges read 0.0 and a few -0.1. Rules 1 and 2 would take
// that set's mode (the left set is constant with the larger sum); the row pairs compare only
// the spreads, so the constant left set's 2.0 stands.
TEST(SecondSkewEstimate, OfATallBandComparesOnlyTheSpreads) {
    RawScan band(300, 3100, 8);
    for (int r = 50; r <= 3049; ++r) {
        const int right = r >= 2300 && r < 2330 ? 245 : 250;
        for (int x = 20 + Step(r, kTwoDegreeSlope); x <= right; ++x) band.at(x, r) = testing::kBright;
    }
    double angle = 99.0;
    ASSERT_EQ(RK220K_EstimateSkew2(&angle, band.record()), TOLMARIX_OK);
    EXPECT_EQ(angle, 2.0);
}

// A wide band whose top and bottom edges rise to the right by the two-degree slope: columns
// half the width (1200) apart read 2.0 degrees; rising edges are the positive angle. At 24
// bits a raw row is a third of a line, so a pair reads a third of its raw angle.
TEST(SecondSkewEstimate, OfAWideBandPairsColumns) {
    struct Case {
        int bits;
        double slope, expected;
    };
    const Case cases[] = {{8, kTwoDegreeSlope, 2.0}, {8, -kTwoDegreeSlope, -2.0},
                          {24, kTwoDegreeSlope, 2.0 / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, slope " << c.slope);
        const int width = 2500, rows = 300, left = 50, right = 2449, tall = 100;
        RawScan band(width, rows, c.bits);
        for (int x = left; x <= right; ++x) {
            const int top = c.slope > 0 ? 190 - Step(x, c.slope) : 104 + Step(x, -c.slope);
            for (int r = top; r < top + tall; ++r) band.at(x, r) = testing::kBright;
        }
        double angle = 99.0;
        ASSERT_EQ(RK220K_EstimateSkew2(&angle, band.record()), TOLMARIX_OK);
        EXPECT_EQ(angle, c.expected);
    }
}

// One set of edges torn (the upper half's left edge jagged): the estimate keeps to the clean
// edges' angle.
TEST(FirstSkewEstimate, KeepsToTheSteadierEdges) {
    for (const bool torn_left : {true, false}) {
        SCOPED_TRACE(torn_left ? "left edge torn" : "right edge torn");
        const int rows = 9000, first = 300, last = 8699, columns = 300;
        RawScan band = Band(700, rows, 8, first, last, columns,
                            [](int r) { return 20 + Step(r, kTwoDegreeSlope); });
        for (int r = first; r < 4500; ++r) {
            const int tear = (r * 7919) % 61;
            const int edge = 20 + Step(r, kTwoDegreeSlope) + (torn_left ? 0 : columns - 1);
            for (int k = 0; k < tear; ++k) band.at(torn_left ? edge + k : edge - k, r) = testing::kDark;
        }
        double angle = 99.0;
        ASSERT_EQ(RK220K_EstimateSkew1(&angle, band.record()), TOLMARIX_OK);
        EXPECT_EQ(angle, 2.0);
    }
}

}  // namespace
}  // namespace tolmarix
