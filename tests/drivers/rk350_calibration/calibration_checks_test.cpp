// The RK350 family's checks of a calibration image, on images made here: the thirds of the row
// by resolution, where each third's edges are taken on row 5, when it counts as saturated and
// when as white, and the two checks no operation calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drivers/rk350/rk350_calibration.h"
#include "drivers/rk350/rk350_calibration_checks.h"
#include "support/grey_image.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using namespace rk350;

// A calibration image of 8-bit pixels at a resolution's width, dark (0) to begin with.
struct Image : testing::GreyImage {
    // The defaults are the row width and the line count of a 300 dpi calibration image.
    explicit Image(int32_t width = 2592, int32_t height = 32) : GreyImage(width, height) {}
};

// Marks one segment's edges as found and leaves the other two at their defaults. A check that
// searches for missing edges therefore takes the given columns as they are. The segment indexes
// the array directly and must be 0 to 2.
CalibrationSegments WithEdges(int segment, int32_t first, int32_t last) {
    CalibrationSegments s;
    s.edges[static_cast<size_t>(segment)] = {first, last, 1, 1};
    return s;
}

// ---- the thirds of the row ----------------------------------------------------------------

struct RangeCase {
    int dpi;
    uint32_t lines;
    SegmentColumns segment[3];
};

// Prints the three column ranges too, since the resolution alone does not tell what was expected.
void PrintTo(const RangeCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "dpi", c.dpi, "lines", c.lines);
    for (const SegmentColumns& s : c.segment) *os << ", columns " << s.first << " to " << s.last;
}

class SegmentRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SegmentRangeTest, EachResolutionSplitsItsRowInThreeAndScansItsOwnLineCount) {
    const RangeCase c = GetParam();
    for (int k = 0; k < 3; ++k) {
        // Both ends belong to the segment, so the next one starts a column after the last.
        EXPECT_EQ(SegmentRange(c.dpi, k).first, c.segment[k].first) << k;
        EXPECT_EQ(SegmentRange(c.dpi, k).last, c.segment[k].last) << k;
    }
    EXPECT_EQ(CalibrationLines(c.dpi), c.lines);
}

// The rows are 864, 1728 and 2592 pixels wide, in thirds of 288, 576 and 864 columns. At 300 dpi
// segment 1 runs from 864 to 1727.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, SegmentRangeTest,
    ::testing::Values(RangeCase{100, 128, {{0, 287}, {288, 575}, {576, 863}}},
                      RangeCase{200, 64, {{0, 575}, {576, 1151}, {1152, 1727}}},
                      RangeCase{300, 32, {{0, 863}, {864, 1727}, {1728, 2591}}}));

// ---- edges on row 5 -----------------------------------------------------------------------

struct EdgeCase {
    int segment;
    int32_t lit_first, lit_last;  // row 5 at 200 over these columns
    SegmentEdges expected;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "segment", c.segment, "lit_first", c.lit_first,
                                   "lit_last", c.lit_last, "first", c.expected.first, "last",
                                   c.expected.last, "first_found", c.expected.first_found,
                                   "last_found", c.expected.last_found);
}

class SegmentEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SegmentEdgeTest, TheFirstAndLastSheetPixelsOfRow5GiveTheSegmentsCorrectedEdges) {
    const EdgeCase c = GetParam();
    Image image;
    // Lights the edge row alone; the rest of the image stays 0.
    for (int32_t x = c.lit_first; x <= c.lit_last; ++x) image.at(x, kEdgeRow) = 200;
    // Rows 4 and 6 are the neighbours of the edge row. Read by mistake, column 900 would move
    // segment 1's first edge in the case lit from 1000, and column 2000 would give segment 2 an
    // edge in the case where it has none.
    image.at(900, 4) = 255;  // other rows do not count
    image.at(2000, 6) = 255;
    SegmentEdges e;
    RK350_FindSegmentEdges(image.record, c.segment, 300, e);
    EXPECT_EQ(e, c.expected);
}

// With columns 90 to 2501 lit, segment 0 starts at 90 + 1 = 91 and segment 2 ends at 2501 - 2 =
// 2499; segment 1 is not corrected. A single lit column 2000 in segment 2 gives first 2000 and
// last 1998, so last can lie before first. An edge that was not found stays 0, without correction.
INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentEdgeTest,
    ::testing::Values(
        // Segment 0's first column one on, segment 2's last two back.
        EdgeCase{0, 90, 2501, {91, 863, 1, 1}}, EdgeCase{1, 90, 2501, {864, 1727, 1, 1}},
        EdgeCase{2, 90, 2501, {1728, 2499, 1, 1}}, EdgeCase{1, 1000, 1200, {1000, 1200, 1, 1}},
        EdgeCase{2, 2000, 2000, {2000, 1998, 1, 1}},
        // The segment's last column is not sought as its first.
        EdgeCase{0, 863, 863, {0, 863, 0, 1}},
        // Nothing of the segment reaches 11.
        EdgeCase{2, 0, 1727, {0, 0, 0, 0}}));

TEST(SegmentEdges, APixelOf11IsSheetAnd10IsNot) {
    // The 10 comes before the 11 on purpose: were it taken as sheet, the first edge would be 1000.
    // One lit pixel serves as both edges.
    Image image;
    image.at(1000, kEdgeRow) = 10;
    image.at(1100, kEdgeRow) = 11;
    SegmentEdges e;
    RK350_FindSegmentEdges(image.record, 1, 300, e);
    EXPECT_EQ(e, (SegmentEdges{1100, 1100, 1, 1}));
}

TEST(SegmentEdges, AnImageWithoutRow5FindsNothing) {
    // Five rows are rows 0 to 4, so the image is white throughout and yet has no edge row. The
    // edges must keep their default values.
    Image image(2592, 5);
    image.columns(0, 2591, 255);
    SegmentEdges e;
    RK350_FindSegmentEdges(image.record, 0, 300, e);
    EXPECT_EQ(e, SegmentEdges{});
}

// ---- gain test ----------------------------------------------------------------------------

TEST(GainSaturated, SearchesTheEdgesOfEverySegmentStillWithoutEdgesOnItsFirstImage) {
    Image image;
    image.columns(90, 2501, 255);
    CalibrationSegments s;
    s.edges[1] = {900, 1700, 1, 1};  // found on an earlier image: kept
    // Segment 0 is the one judged, but the call also fills in the edges of segment 2, which later
    // calls can then use.
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 0, 0, 300, s), 1);
    EXPECT_EQ(s.edges[0], (SegmentEdges{91, 863, 1, 1}));
    // A new search would have given 864 and 1727 on this image.
    EXPECT_EQ(s.edges[1], (SegmentEdges{900, 1700, 1, 1}));
    EXPECT_EQ(s.edges[2], (SegmentEdges{1728, 2499, 1, 1}));
}

// One column of an otherwise saturated segment 1 and the level it is set to on each row, which is
// then also its mean.
struct GainCase {
    const char* what;
    int32_t column;  // within segment 1's edges 900 to 1700, or -1 for none
    uint8_t level;
    int expected;
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << c.what; }

class GainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainTest, PassesWhenEveryColumnMeanIs0Or255AndOneIs255) {
    const GainCase c = GetParam();
    Image image;
    image.columns(900, 1700, 255);
    // With -1 the segment stays wholly at 255.
    if (c.column >= 0) image.columns(c.column, c.column, c.level);
    CalibrationSegments s = WithEdges(1, 900, 1700);
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 0, 1, 300, s), c.expected) << c.what;
}

// A mean of 0 is allowed beside saturated columns, but 254, 128 or 1 is not. Both edges belong to
// the span: columns 900 and 1700 spoil the result, 1701 does not.
INSTANTIATE_TEST_SUITE_P(
    Columns, GainTest,
    ::testing::Values(GainCase{"all saturated", -1, 0, 1},
                      GainCase{"a dark column", 1200, 0, 1},
                      GainCase{"a column of 254", 1200, 254, 0},
                      GainCase{"the last column taken in", 1700, 128, 0},
                      GainCase{"the first column taken in", 900, 1, 0},
                      GainCase{"beyond the last column", 1701, 128, 1}));

TEST(GainSaturated, NeedsASaturatedColumnAndTheSegmentsOwnEdges) {
    // Means of 0 are allowed one by one, but here no column reaches 255, so the segment does not
    // pass.
    Image dark;
    CalibrationSegments s = WithEdges(1, 900, 1700);
    EXPECT_EQ(RK350_CheckGainSaturated(dark.record, 0, 1, 300, s), 0);
    // Column 0 saturated, segment 2 dark: segment 2 has shown no sheet and does not pass.
    Image image;
    image.columns(0, 100, 255);
    // Without preset edges the call searches. Segment 0, lit from 0 to 100, gets 1 and 100 after
    // its correction; segment 2 finds nothing and fails.
    CalibrationSegments none;
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 0, 2, 300, none), 0);
    EXPECT_EQ(none.edges[2], SegmentEdges{});
    EXPECT_EQ(none.edges[0], (SegmentEdges{1, 100, 1, 1}));
}

TEST(GainSaturated, OnlySide0IsJudged) {
    Image image;
    image.columns(0, 2591, 255);
    // The same image and edges are judged twice, so the different answers come from the side
    // alone.
    CalibrationSegments s = WithEdges(0, 10, 800);
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 1, 0, 300, s), 0);
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 0, 0, 300, s), 1);
}

TEST(GainSaturated, RowsAnImageDidNotBringReadAsDark) {
    // Just rows 2 to 9 are there: 8 × 255 / 15 = 136, neither 0 nor 255.
    Image short_image(2592, 10);  // rows 10 to 16 missing: the means are 8 × 255 / 15
    short_image.columns(0, 2591, 255);
    CalibrationSegments s = WithEdges(1, 900, 1700);
    EXPECT_EQ(RK350_CheckGainSaturated(short_image.record, 0, 1, 300, s), 0);
    // 17 rows are the fewest that hold row 16, the last one averaged.
    Image full(2592, 17);
    full.columns(0, 2591, 255);
    EXPECT_EQ(RK350_CheckGainSaturated(full.record, 0, 1, 300, s), 1);
}

TEST(GainSaturated, TakesTheMeansOfRows2To16Only) {
    Image image;
    image.columns(900, 1700, 255);
    for (int32_t x = 900; x <= 1700; ++x) {
        // Rows 0, 1 and 17 lie just outside the averaged rows, so their grey values must not lower
        // the means.
        image.at(x, 0) = image.at(x, 1) = 7;
        image.at(x, 17) = 100;
    }
    CalibrationSegments s = WithEdges(1, 900, 1700);
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 0, 1, 300, s), 1);
    // Row 16 does count. The sum 3824 divided by 15 is 254.93, cut to 254, so one pixel a single
    // step down fails the segment.
    image.at(1300, 16) = 254;  // the sum 14 × 255 + 254 over 15 is 254
    EXPECT_EQ(RK350_CheckGainSaturated(image.record, 0, 1, 300, s), 0);
}

// ---- offset test --------------------------------------------------------------------------

struct OffsetCase {
    int32_t first, last;
    // One step below the 254 that counts as white, which tests the limit itself.
    int32_t dark_columns;  // from `first` on, mean 253
    int expected;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "first", c.first, "last", c.last,
                                   "dark_columns", c.dark_columns, "expected", c.expected);
}

class OffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetTest, Needs99PercentOfTheColumnsBeforeTheLastAt254) {
    const OffsetCase c = GetParam();
    Image image;
    image.columns(0, 2591, 254);
    // With no dark columns the range would end before it starts, so the call is left out.
    if (c.dark_columns > 0) image.columns(c.first, c.first + c.dark_columns - 1, 253);
    // Made black to show that the span ends before the last column: from 2000 to 2100 there are
    // 100 columns, not 101.
    image.columns(c.last, c.last, 0);  // the last column is not looked at
    const CalibrationSegments s = WithEdges(2, c.first, c.last);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 0, 2, s), c.expected);
}

// The needed count is rounded down: 99 columns need 98.01, so 98, and a single column needs 0.99,
// so 0. That is why one dark column on its own still passes.
INSTANTIATE_TEST_SUITE_P(
    Spans, OffsetTest,
    ::testing::Values(OffsetCase{2000, 2100, 1, 1},   // 99 of 100, 99 needed
                      OffsetCase{2000, 2100, 2, 0},   // 98
                      OffsetCase{2000, 2099, 1, 1},   // 98 of 99, 98 needed
                      OffsetCase{2000, 2001, 0, 1},   // one column, none needed
                      OffsetCase{2000, 2001, 1, 1},
                      OffsetCase{2000, 2050, 50, 0}));

// The image is white throughout, so each 0 comes from the arguments: default edges, first equal to
// last, last before first, a segment 3 that does not exist, and side 1. The last line is the
// counterpart that passes.
TEST(OffsetSaturated, ASegmentOfNoColumnsShowsNoWhiteSheet) {
    Image image;
    image.columns(0, 2591, 255);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 0, 0, CalibrationSegments{}), 0);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 0, 1, WithEdges(1, 1000, 1000)), 0);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 0, 1, WithEdges(1, 1000, 900)), 0);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 0, 3, WithEdges(1, 1000, 1500)), 0);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 1, 1, WithEdges(1, 1000, 1500)), 0);
    EXPECT_EQ(RK350_CheckOffsetSaturated(image.record, 0, 1, WithEdges(1, 1000, 1500)), 1);
}

// ---- the checks no operation calls --------------------------------------------------------

TEST(WhiteRatio, Segment0KeepsItsRatiosAndTheOthersCompareWithThem) {
    Image image;
    // Later calls overwrite earlier ones, which leaves columns 150 to 159 at 200 inside the white
    // segment 1.
    image.columns(0, 99, 255).columns(100, 199, 255).columns(150, 159, 200);
    CalibrationSegments s;
    // The last edge is not counted, so each of the two spans has 100 columns and the counts are
    // also percentages.
    s.edges[0] = {0, 100, 1, 1};
    s.edges[1] = {100, 200, 1, 1};  // 90 white, 10 not
    image.columns(0, 4, 100);       // segment 0: 95 white, 5 not
    // Segment 0 has to go first: its call stores the ratios the other segments are held against.
    EXPECT_EQ(RK350_CompareWhiteRatio(image.record, 0, 0, s), 1);
    EXPECT_EQ(s.white_ratio, 95);
    EXPECT_EQ(s.non_white_ratio, 5);
    EXPECT_EQ(RK350_CompareWhiteRatio(image.record, 0, 1, s), 0);  // 10 % not white, 5 kept
    // Equal shares pass: 10 % not white against a kept 10.
    s.non_white_ratio = 10;
    EXPECT_EQ(RK350_CompareWhiteRatio(image.record, 0, 1, s), 1);
    s.edges[2] = {300, 300, 1, 1};
    EXPECT_EQ(RK350_CompareWhiteRatio(image.record, 0, 2, s), 0);  // no column to take
}

// A nearly uniform row 15 with a few pixels changed; the span is the end minus the first column
// 100.
struct SheetEdgeCase {
    const char* what;
    int32_t end;                  // the first column is 100
    std::vector<std::pair<int32_t, uint8_t>> pixels;  // on row 15, over a row of 232
    int expected;
};

void PrintTo(const SheetEdgeCase& c, std::ostream* os) { *os << c.what; }

class SheetEdgeTest : public ::testing::TestWithParam<SheetEdgeCase> {};

TEST_P(SheetEdgeTest, Row15BetweenTheColumnsMustBeBrightWithDarkerEdgesAllowed) {
    const SheetEdgeCase c = GetParam();
    Image image;
    // 232 is the lowest level accepted inside the span; the last case shows that 231 is not.
    image.columns(0, 2591, 232);
    for (const auto& [x, level] : c.pixels) image.at(x, 15) = level;
    // Here 0 means that the row is good and 1 that it is not, the reverse of the gain and offset
    // checks.
    EXPECT_EQ(RK350_CheckSheetEdge(image.record, 100, c.end), c.expected) << c.what;
}

// The row is judged for spans of 782 to 830: the black pixel at 500 gives 1 there and 0 for 781
// and 831. The first column needs 59, the second 117, those inside 232. At the far end, 117 in
// column 899 passes if column 900 has at least 59; with 899 at 232 even a black column 900 is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, SheetEdgeTest,
    ::testing::Values(
        SheetEdgeCase{"bright", 900, {}, 0},
        SheetEdgeCase{"span 781", 881, {{500, 0}}, 0},
        SheetEdgeCase{"span 782", 882, {{500, 0}}, 1},
        SheetEdgeCase{"span 830", 930, {{500, 0}}, 1},
        SheetEdgeCase{"span 831", 931, {{500, 0}}, 0},
        SheetEdgeCase{"first column 59", 900, {{100, 59}}, 0},
        SheetEdgeCase{"first column 58", 900, {{100, 58}}, 1},
        SheetEdgeCase{"second column 117", 900, {{100, 59}, {101, 117}}, 0},
        SheetEdgeCase{"second column 116", 900, {{101, 116}}, 1},
        SheetEdgeCase{"before the end 117", 900, {{900, 59}, {899, 117}}, 0},
        SheetEdgeCase{"before a dark end", 900, {{900, 58}, {899, 117}}, 1},
        SheetEdgeCase{"the end column itself", 900, {{900, 0}}, 0},
        SheetEdgeCase{"inside 231", 900, {{102, 231}}, 1}));

TEST(SheetEdge, ColumnsOutsideTheImageReadDark) {
    Image image;
    image.columns(0, 2591, 255);
    // Both spans are 800, so they are judged. The image itself is 255, so the 1 comes from columns
    // beyond 2591 here and from the negative ones below.
    EXPECT_EQ(RK350_CheckSheetEdge(image.record, 2000, 2800), 1);
    EXPECT_EQ(RK350_CheckSheetEdge(image.record, -900, -100), 1);
}

}  // namespace
}  // namespace tolmarix
