// The image tests of the PTW5 family's calibration on synthetic images: 864 columns of 32 rows,
// a sheet between two columns, each column of it with a chosen 16-row mean; with the PTW5's rules
// and the A6's (edges at the sheet's own columns, 99.5 % white).
#include <gtest/gtest.h>

#include <vector>

#include "drivers/a6/a6_calibration.h"
#include "drivers/ptw5/ptw5_calibration_checks.h"
#include "support/print_fields.h"

namespace tolmarix::ptw5 {
namespace {

constexpr int32_t kWidth = 864;
constexpr int32_t kRows = 32;

struct Image {
    Image() : pixels(static_cast<size_t>(kWidth) * kRows, 0) {
        record = {kWidth, kRows, 8, pixels.data()};
    }
    // Every row of the column at the level (so its mean is the level).
    void column(int32_t c, uint8_t level) {
        for (int32_t r = 0; r < kRows; ++r) pixels[static_cast<size_t>(r * kWidth + c)] = level;
    }
    void span(int32_t first, int32_t last, uint8_t level) {
        for (int32_t c = first; c <= last; ++c) column(c, level);
    }
    std::vector<uint8_t> pixels;
    ScanImage record;
};

// A sheet from column 98 to 201: edges 100 and 199, 100 columns between them inclusive.
Image Sheet(uint8_t level = 255) {
    Image image;
    image.span(98, 201, level);
    return image;
}

struct GainCase {
    const char* name;
    std::vector<std::pair<uint8_t, int>> means;  // (mean, columns) from the left edge on
    int pass;
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }

class Ptw5GainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(Ptw5GainTest, PassesOnlyWithAPeakAt255AndNoMeanFrom176To239) {
    Image image = Sheet();
    int32_t c = 100;
    for (const auto& [mean, columns] : GetParam().means)
        for (int i = 0; i < columns; ++i) image.column(c++, mean);
    shared::SheetEdges::Side edges;
    EXPECT_EQ(CalibCheckGain(image.record, edges), GetParam().pass);
    EXPECT_EQ(edges.start, 100);
    EXPECT_EQ(edges.end, 199);
}

INSTANTIATE_TEST_SUITE_P(
    Means, Ptw5GainTest,
    ::testing::Values(GainCase{"AllWhite", {}, 1},
                      GainCase{"OneMeanIn176To239", {{200, 1}}, 0},
                      GainCase{"LowestOfTheBand", {{176, 1}}, 0},
                      GainCase{"HighestOfTheBand", {{239, 1}}, 0},
                      GainCase{"MeansFrom240To254Alone", {{240, 10}, {254, 10}}, 1},
                      GainCase{"MeansBelow176Alone", {{175, 30}, {0, 10}}, 1},
                      GainCase{"A254MoreOftenThan255", {{254, 51}}, 0},
                      GainCase{"A130MoreOftenThan255", {{130, 51}}, 0},
                      GainCase{"EqualCountsTheHigherMeanWins", {{250, 50}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ptw5GainTest, AnEdgeRowWithoutSheetLeavesTheEdgesUnfoundAndFails) {
    Image image;
    image.span(98, 201, 10);  // not above 10
    shared::SheetEdges::Side edges;
    EXPECT_EQ(CalibCheckGain(image.record, edges), 0);
    EXPECT_EQ(edges.start_found, 0);
    EXPECT_EQ(edges.end_found, 0);
}

TEST(Ptw5GainTest, EdgesOnceFoundAreNotSearchedAgain) {
    shared::SheetEdges::Side edges;
    EXPECT_EQ(CalibCheckGain(Sheet().record, edges), 1);
    Image wider;
    wider.span(10, 400, 255);
    wider.column(300, 200);  // outside the edges found first: not counted
    EXPECT_EQ(CalibCheckGain(wider.record, edges), 1);
    EXPECT_EQ(edges.start, 100);
    EXPECT_EQ(edges.end, 199);
}

TEST(Ptw5GainTest, AnImageOfFewerThan16RowsFails) {
    Image image = Sheet();
    image.record.height = 15;
    shared::SheetEdges::Side edges;
    EXPECT_EQ(CalibCheckGain(image.record, edges), 0);
}

TEST(A6GainTest, TakesTheEdgesAtTheSheetsOwnFirstAndLastColumn) {
    shared::SheetEdges::Side edges;
    EXPECT_EQ(a6::A6_CalibCheckGain(Sheet().record, edges), 1);
    EXPECT_EQ(edges.start, 98);
    EXPECT_EQ(edges.end, 201);
    shared::SheetEdges::Side found;
    a6::A6_CalibFindEdges(Sheet().record, found);
    EXPECT_EQ(found.start, 98);
    EXPECT_EQ(found.end, 201);
}

struct WhiteCase {
    bool a6;        // the A6's rules, else the PTW5's
    int32_t end;    // right edge (left edge 100)
    int grey;       // columns below 255 between the edges
    int pass;
};

void PrintTo(const WhiteCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "a6", c.a6, "end", c.end, "grey", c.grey, "pass", c.pass);
}

class WhiteTest : public ::testing::TestWithParam<WhiteCase> {};

TEST_P(WhiteTest, NeedsItsShareOfTheColumnsAtExactly255) {
    const WhiteCase& c = GetParam();
    Image image;
    image.span(98, 301, 255);
    for (int i = 0; i < c.grey; ++i) image.column(100 + i, 254);
    shared::SheetEdges::Side edges{100, c.end, 1, 1};
    const int pass = c.a6 ? a6::A6_CalibCheckWhite(image.record, edges)
                          : CalibCheckWhite(image.record, edges);
    EXPECT_EQ(pass, c.pass);
}

// The PTW5 needs 99 of 100 columns and 98 of 99, the A6 99 of 100 and 199 of 200 (the PTW5
// 198); the right edge column is not counted.
INSTANTIATE_TEST_SUITE_P(Counts, WhiteTest,
                         ::testing::Values(WhiteCase{false, 200, 0, 1}, WhiteCase{false, 200, 1, 1},
                                           WhiteCase{false, 200, 2, 0}, WhiteCase{false, 199, 1, 1},
                                           WhiteCase{false, 199, 2, 0}, WhiteCase{false, 300, 2, 1},
                                           WhiteCase{true, 200, 1, 1}, WhiteCase{true, 200, 2, 0},
                                           WhiteCase{true, 300, 1, 1}, WhiteCase{true, 300, 2, 0}));

// The pattern test on row 15 between columns 20 and 820 (800 apart) of an otherwise white image.
struct PatternCase {
    const char* name;
    std::vector<std::pair<int32_t, uint8_t>> pixels;  // (column, value) on row 15
    int32_t left, right;
    int pass;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, PassesAtTheFirstDarkPixelThatMeetsItsLimit) {
    const PatternCase& c = GetParam();
    Image image;
    image.span(0, kWidth - 1, 255);
    for (const auto& [column, value] : c.pixels)
        image.pixels[static_cast<size_t>(15 * kWidth + column)] = value;
    EXPECT_EQ(CalibCheckPattern(image.record, c.left, c.right), c.pass);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PatternTest,
    ::testing::Values(PatternCase{"AllWhiteReachesTheRightColumn", {}, 20, 820, 0},
                      PatternCase{"ADarkPixelInside", {{400, 231}}, 20, 820, 1},
                      PatternCase{"232IsPassedOver", {{400, 232}}, 20, 820, 0},
                      PatternCase{"SpanOf782", {{400, 0}}, 20, 802, 1},
                      PatternCase{"SpanOf830", {{400, 0}}, 20, 850, 1},
                      PatternCase{"SpanOf781", {{400, 0}}, 20, 801, 0},
                      PatternCase{"SpanOf831", {{400, 0}}, 20, 851, 0},
                      PatternCase{"LeftColumnBelow59", {{20, 58}}, 20, 820, 1},
                      PatternCase{"LeftColumnAt59GoesOn", {{20, 59}}, 20, 820, 0},
                      PatternCase{"NextColumnBelow117", {{21, 116}}, 20, 820, 1},
                      PatternCase{"NextColumnAt117GoesOn", {{21, 117}}, 20, 820, 0},
                      PatternCase{"BeforeTheRightBelow117", {{819, 116}}, 20, 820, 1},
                      PatternCase{"BeforeTheRightWithTheRightBelow59", {{819, 200}, {820, 58}},
                                  20, 820, 1},
                      PatternCase{"BeforeTheRightAt117GoesOn", {{819, 117}, {820, 100}}, 20, 820,
                                  0},
                      PatternCase{"TheRightColumnIsNotWalked", {{820, 0}}, 20, 820, 0},
                      PatternCase{"ARightColumnOutsideTheImage", {{400, 0}}, 63, 864, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix::ptw5
