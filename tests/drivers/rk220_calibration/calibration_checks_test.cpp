// The checks of a calibration image, on images made here: where the sheet's edges are taken,
// when the sheet counts as saturated, and when it reads as white.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drivers/shared/calibration_checks.h"
#include "support/grey_image.h"

namespace tolmarix {
namespace {

using shared::RK220_CheckCalibrationPattern;
using shared::RK220_CheckGainSaturation;
using shared::RK220_CheckWhiteLevel;
using shared::RK220_FindSheetEdges;
using Edges = shared::SheetEdges::Side;

// A 32-line calibration image of 8-bit pixels, dark (0) to begin with.
struct Image : testing::GreyImage {
    explicit Image(int32_t width = 1728, int32_t height = 32) : GreyImage(width, height) {}
};

// Edges marked as found, so that a check takes these columns as they are and makes no search of
// its own.
Edges Found(int32_t start, int32_t end) { return {start, end, 1, 1}; }

// ---- sheet edges ---------------------------------------------------------------------------

TEST(SheetEdges, AreTakenTwoColumnsInsideTheFirstAndLastSheetPixelOfLine5) {
    Image image;
    image.at(40, 5) = 11;
    image.at(1690, 5) = 200;
    image.at(20, 4) = 255;  // other lines do not count
    image.at(1700, 6) = 255;
    Edges e;
    RK220_FindSheetEdges(image.record, e);
    EXPECT_EQ(e.start, 42);
    EXPECT_EQ(e.end, 1688);
    EXPECT_EQ(e.start_found, 1);
    EXPECT_EQ(e.end_found, 1);
}

TEST(SheetEdges, APixelOf10IsNoSheetAndADarkLineFindsNeither) {
    Image image;
    image.columns(0, 1727, 10);
    // Starts from leftover columns with both flags clear, the state that allows a search, so the
    // zeros below come from the search itself.
    Edges e{7, 9, 0, 0};
    RK220_FindSheetEdges(image.record, e);
    EXPECT_EQ(e.start_found, 0);
    EXPECT_EQ(e.end_found, 0);
    EXPECT_EQ(e.start, 0);  // a search clears what it does not find
    EXPECT_EQ(e.end, 0);
}

TEST(SheetEdges, TheStartIsNotSoughtInTheLastColumn) {
    Image image;
    // Column 1727 is the last one: the search for the start stops before it, while the search for
    // the end includes it and gives 1727 - 2 = 1725.
    image.at(1727, 5) = 255;
    Edges e;
    RK220_FindSheetEdges(image.record, e);
    EXPECT_EQ(e.start_found, 0);
    EXPECT_EQ(e.end_found, 1);
    EXPECT_EQ(e.end, 1725);
}

TEST(SheetEdges, AreSoughtOnlyWhileNeitherIsFound) {
    Image first;
    first.at(1727, 5) = 255;  // the end alone
    Edges e;
    RK220_FindSheetEdges(first.record, e);
    Image second;
    second.columns(100, 1600, 255);
    // The same edges go in again with the end already found, so this image is not searched. A
    // search would have given 102 and 1598.
    RK220_FindSheetEdges(second.record, e);
    EXPECT_EQ(e.start_found, 0);
    EXPECT_EQ(e.end, 1725);
    // A side with one edge fails every check from then on.
    EXPECT_EQ(RK220_CheckGainSaturation(second.record, e), 0);
    EXPECT_EQ(RK220_CheckWhiteLevel(second.record, e), 0);
}

TEST(SheetEdges, AreNotFoundOnAnImageThatEndedBeforeLine5) {
    Image image;
    image.columns(0, 1727, 255);
    // The white pixels stay in the buffer, but a height of 0 says that no line is valid, and the
    // search goes by the height.
    image.record.height = 0;
    Edges e;
    RK220_FindSheetEdges(image.record, e);
    EXPECT_EQ(e.start_found + e.end_found, 0);
}

// ---- saturation ----------------------------------------------------------------------------

struct SaturationCase {
    const char* name;
    void (*shape)(Image&);  // on a sheet of 255 from column 40 to 1690
    int passes;
};

void PrintTo(const SaturationCase& c, std::ostream* os) { *os << c.name; }

class Saturation : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(Saturation, NeedsEveryColumnBetweenTheEdgesAt0Or255AndOneAt255) {
    Image image;
    image.columns(40, 1690, 255);
    GetParam().shape(image);
    Edges e;
    EXPECT_EQ(RK220_CheckGainSaturation(image.record, e), GetParam().passes);
    EXPECT_EQ(e.start, 42);  // the check searched the edges first
    EXPECT_EQ(e.end, 1688);
}

INSTANTIATE_TEST_SUITE_P(
    Images, Saturation,
    ::testing::Values(
        SaturationCase{"AllWhite", [](Image&) {}, 1},
        SaturationCase{"OneColumnAt254", [](Image& i) { i.columns(900, 900, 254); }, 0},
        SaturationCase{"DarkColumnsInside", [](Image& i) { i.columns(500, 520, 0); }, 1},
        // 14 × 255 + 254 over 15 lines: the mean is truncated to 254.
        SaturationCase{"OnePixelAt254OnATestLine", [](Image& i) { i.at(700, 20) = 254; }, 0},
        SaturationCase{"OnePixelAt254OnLine28", [](Image& i) { i.at(700, 28) = 254; }, 0},
        SaturationCase{"Line13AndLine29DoNotCount",
                       [](Image& i) {
                           // The judged lines are 14 to 28, 15 in all, so these two are the
                           // nearest on either side.
                           for (int32_t x = 42; x <= 1688; ++x) i.at(x, 13) = i.at(x, 29) = 100;
                       },
                       1},
        SaturationCase{"ColumnsOutsideTheEdgesDoNotCount",
                       [](Image& i) {
                           i.columns(41, 41, 128);
                           i.columns(1689, 1689, 128);
                       },
                       1},
        SaturationCase{"EndColumnIsIncluded", [](Image& i) { i.columns(1688, 1688, 200); }, 0},
        SaturationCase{"AllDarkBetweenTheEdges",
                       [](Image& i) {
                           i.columns(42, 1688, 0);
                           i.at(42, 5) = 255;
                       },
                       0}));

TEST(Saturation, FailsWhenTheEdgesCrossOver) {
    Image image;
    image.columns(800, 803, 255);  // start 802, end 801
    Edges e;
    EXPECT_EQ(RK220_CheckGainSaturation(image.record, e), 0);
    EXPECT_EQ(e.start, 802);
    EXPECT_EQ(e.end, 801);
}

TEST(Saturation, JudgesAnImageThatEndedEarlyAsDark) {
    Image image;
    image.columns(40, 1690, 255);
    image.record.height = 0;
    // The edges are given as found because a record without lines would already fail the search,
    // and this test is about how the columns are judged.
    Edges e = Found(42, 1688);
    EXPECT_EQ(RK220_CheckGainSaturation(image.record, e), 0);
}

// ---- white level ---------------------------------------------------------------------------

struct WhiteCase {
    const char* name;
    Edges edges;
    int32_t dark_first, dark_last;  // dark columns (mean 249) among white ones (250)
    int passes;
};

void PrintTo(const WhiteCase& c, std::ostream* os) { *os << c.name; }

class WhiteLevel : public ::testing::TestWithParam<WhiteCase> {};

// This check does not search for edges. With neither edge found it answers 0 even on an image that
// is white across its width, where a search would have succeeded.
TEST_P(WhiteLevel, NeedsNinetyNinePointNinePercentOfTheColumnsAt250OrMore) {
    const WhiteCase& c = GetParam();
    Image image;
    image.columns(0, 1727, 250);
    // A first column above the last, as in 1 and 0, stands for no dark columns.
    if (c.dark_first <= c.dark_last) image.columns(c.dark_first, c.dark_last, 249);
    EXPECT_EQ(RK220_CheckWhiteLevel(image.record, c.edges), c.passes);
}

// The span runs from the start column up to but not including the end column. 1700 × 99.9 is
// 169830, and dividing by 100 gives 1698, so two dark columns pass and three fail. Dark columns
// 1708 to 1710 pass because 1710 is outside the span, which leaves two.
INSTANTIATE_TEST_SUITE_P(
    Images, WhiteLevel,
    ::testing::Values(
        // A span of 1700 columns needs 1698 white ones.
        WhiteCase{"TwoDarkOf1700", Found(10, 1710), 500, 501, 1},
        WhiteCase{"ThreeDarkOf1700", Found(10, 1710), 500, 502, 0},
        WhiteCase{"StartColumnCounts", Found(10, 1710), 10, 12, 0},
        WhiteCase{"EndColumnDoesNotCount", Found(10, 1710), 1708, 1710, 1},
        WhiteCase{"OutsideTheSpanDoesNotCount", Found(10, 1710), 0, 9, 1},
        // A span of 99 needs trunc(99 × 99.9) / 100 = 98 white columns.
        WhiteCase{"OneDarkOf99", Found(100, 199), 150, 150, 1},
        WhiteCase{"TwoDarkOf99", Found(100, 199), 150, 151, 0},
        // An empty span is no white sheet, nor are edges that cross or were never found.
        WhiteCase{"EmptySpan", Found(800, 800), 1, 0, 0},
        WhiteCase{"CrossedEdges", Found(802, 801), 1, 0, 0},
        WhiteCase{"OnlyTheStartFound", {10, 0, 1, 0}, 1, 0, 0},
        WhiteCase{"NeitherFound", {}, 1, 0, 0}));

TEST(WhiteLevel, ReadsTheTestLinesOnly) {
    Image image;
    image.columns(0, 1727, 255);
    for (int32_t x = 0; x < 1728; ++x) image.at(x, 13) = image.at(x, 29) = 0;
    EXPECT_EQ(RK220_CheckWhiteLevel(image.record, Found(10, 1710)), 1);
    // Three dark columns leave 1697 white, one fewer than the 1698 needed.
    image.columns(600, 602, 0);
    EXPECT_EQ(RK220_CheckWhiteLevel(image.record, Found(10, 1710)), 0);
}

TEST(WhiteLevel, JudgesColumnsPastTheRecordAsDark) {
    Image image(864);
    image.columns(0, 863, 255);
    EXPECT_EQ(RK220_CheckWhiteLevel(image.record, Found(10, 861)), 1);
    // Columns 864 to 1709 are not in the record and count as dark, which leaves 854 white ones
    // where 1698 are needed.
    EXPECT_EQ(RK220_CheckWhiteLevel(image.record, Found(10, 1710)), 0);
}

// ---- pattern -------------------------------------------------------------------------------

struct PatternCase {
    const char* name;
    int32_t start, end;
    int32_t dark_at;  // column of line 15 set to `dark` (-1: none)
    uint8_t dark;
    int found;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class Pattern : public ::testing::TestWithParam<PatternCase> {};

// The limit for dark depends on where the pixel is: below 59 next to the start, below 117 two
// columns before the end, below 232 in the middle. The distance between the two columns must also
// be 782 to 830, and the end column may not lie past the record.
TEST_P(Pattern, LooksForADarkPixelOnLine15BetweenTwoColumns) {
    const PatternCase& c = GetParam();
    Image image;
    image.columns(0, 1727, 255);
    if (c.dark_at >= 0) image.at(c.dark_at, 15) = c.dark;
    EXPECT_EQ(RK220_CheckCalibrationPattern(image.record, c.start, c.end), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Images, Pattern,
    ::testing::Values(PatternCase{"NoDarkPixel", 100, 900, -1, 0, 0},
                      PatternCase{"DarkInside", 100, 900, 500, 231, 1},
                      PatternCase{"At232IsNotDark", 100, 900, 500, 232, 0},
                      PatternCase{"NextToTheStartBelow59", 100, 900, 101, 58, 1},
                      PatternCase{"NextToTheStartAt59", 100, 900, 101, 59, 0},
                      PatternCase{"SecondFromTheEndBelow117", 100, 900, 898, 116, 1},
                      PatternCase{"SecondFromTheEndAt117", 100, 900, 898, 117, 0},
                      PatternCase{"OnTheColumnItself", 100, 900, 900, 0, 0},
                      PatternCase{"Span782", 100, 882, 500, 0, 1},
                      PatternCase{"Span781", 100, 881, 500, 0, 0},
                      PatternCase{"Span830", 100, 930, 500, 0, 1},
                      PatternCase{"Span831", 100, 931, 500, 0, 0},
                      PatternCase{"PastTheRecord", 1000, 1800, 1500, 0, 0}));

}  // namespace
}  // namespace tolmarix
