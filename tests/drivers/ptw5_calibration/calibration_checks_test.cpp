// The gain and white tests of the PTW5's calibration on synthetic images: 864 columns of 32 rows,
// a sheet between two columns, each column of it with a chosen 16-row mean.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ptw5/ptw5_calibration_checks.h"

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

class Ptw5GainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(Ptw5GainTest, PassesOnlyWithAPeakAt255AndNoMeanFrom176To239) {
    Image image = Sheet();
    int32_t c = 100;
    for (const auto& [mean, columns] : GetParam().means)
        for (int i = 0; i < columns; ++i) image.column(c++, mean);
    rk220::SheetEdges::Side edges;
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
    rk220::SheetEdges::Side edges;
    EXPECT_EQ(CalibCheckGain(image.record, edges), 0);
    EXPECT_EQ(edges.start_found, 0);
    EXPECT_EQ(edges.end_found, 0);
}

TEST(Ptw5GainTest, EdgesOnceFoundAreNotSearchedAgain) {
    rk220::SheetEdges::Side edges;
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
    rk220::SheetEdges::Side edges;
    EXPECT_EQ(CalibCheckGain(image.record, edges), 0);
}

struct WhiteCase {
    int32_t end;    // right edge (left edge 100)
    int grey;       // columns below 255 between the edges
    int pass;
};

class Ptw5WhiteTest : public ::testing::TestWithParam<WhiteCase> {};

TEST_P(Ptw5WhiteTest, NeedsNinetyNineHundredthsOfTheColumnsAtExactly255) {
    Image image = Sheet();
    for (int i = 0; i < GetParam().grey; ++i) image.column(100 + i, 254);
    rk220::SheetEdges::Side edges{100, GetParam().end, 1, 1};
    EXPECT_EQ(CalibCheckWhite(image.record, edges), GetParam().pass);
}

// Over 100 columns 99 are needed, over 99 columns 98; the right edge column is not counted.
INSTANTIATE_TEST_SUITE_P(Counts, Ptw5WhiteTest,
                         ::testing::Values(WhiteCase{200, 0, 1}, WhiteCase{200, 1, 1},
                                           WhiteCase{200, 2, 0}, WhiteCase{199, 1, 1},
                                           WhiteCase{199, 2, 0}));

}  // namespace
}  // namespace tolmarix::ptw5
