// The colour calibration's image checks and its colour balance, on images built sample by sample:
// three rows a line (green, blue, red), rows of 1728 samples at 200 DPI and 864 at 100 DPI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "drivers/rk220k/colour_balance.h"
#include "drivers/rk220k/colour_calibration_checks.h"

namespace tolmarix::rk220k {
namespace {

using ::testing::ElementsAre;

// A calibration image of `rows` rows of `width` samples, all `level`.
struct Image {
    std::vector<uint8_t> bytes;
    ScanImage record{};

    Image(int width, int rows, uint8_t level = 0)
        : bytes(static_cast<size_t>(width) * rows, level) {
        record = {width, rows, 24, bytes.data()};
    }
    uint8_t& at(int row, int column) {
        return bytes[static_cast<size_t>(row) * record.width + column];
    }
    // Columns from `first` to `last` of the rows given.
    void fill(std::initializer_list<int> rows, int first, int last, uint8_t level) {
        for (const int r : rows)
            for (int x = first; x <= last; ++x) at(r, x) = level;
    }
};

const CalibrationValues& Early() { return CalibrationValuesFor(0xE57F); }
const CalibrationValues& Tuned() { return CalibrationValuesFor(0xE580); }

TEST(ColourBalance, WeighsTheThreeValuesOfAChannel) {
    struct Case {
        uint8_t r, g, b, balanced;
    };
    const Case cases[] = {
        {20, 20, 20, 20},
        {0, 0, 0, 0},
        {54, 42, 44, 38},
        {48, 36, 40, 34},
        {44, 34, 36, 31},
        {0, 255, 255, 51},  // red comes out at 355 and keeps its low byte, 99
        {60, 5, 5, 2},      // green comes out at -1 and counts as 0 (its low byte would give 22)
        {255, 0, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourBalance(c.r, c.g, c.b), c.balanced) << +c.r << " " << +c.g << " " << +c.b;
}

TEST(CalibrationValues, ChangeAtFirmware0xE580) {
    EXPECT_EQ(Early().edge_threshold, 11);
    EXPECT_EQ(Early().uniformity_margin, 5);
    EXPECT_FALSE(Early().corrects_gains);
    EXPECT_EQ(Tuned().edge_threshold, 101);
    EXPECT_EQ(Tuned().uniformity_margin, 20);
    EXPECT_TRUE(Tuned().corrects_gains);
    EXPECT_THAT(Tuned().lit, ElementsAre(140, 180, 170));
    EXPECT_THAT(Tuned().leds_after, ElementsAre(130, 120, 100));
}

TEST(CheckSheetBrightness, AnswersOneFromAPeakOf80) {
    for (const auto& [level, result] : {std::pair{79, 0}, std::pair{80, 1}}) {
        Image image(1728, 64);
        image.fill({25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}, 100, 1627,
                   static_cast<uint8_t>(level));
        EXPECT_EQ(RK220K_CheckSheetBrightness(image.record), result) << level;
    }
    // Rows 25 to 40 only: a bright row 24 or 41 changes nothing.
    Image outside(1728, 64);
    outside.fill({24, 41}, 0, 1727, 255);
    EXPECT_EQ(RK220K_CheckSheetBrightness(outside.record), 0);
    // Of equal counts the higher value is the peak.
    Image tie(1728, 64);
    for (int r = 25; r <= 40; ++r) {
        tie.fill({r}, 100, 863, 10);
        tie.fill({r}, 864, 1627, 200);
    }
    EXPECT_EQ(RK220K_CheckSheetBrightness(tie.record), 1);
    // An image that ended before row 25 reads dark.
    Image short_image(1728, 20, 255);
    EXPECT_EQ(RK220K_CheckSheetBrightness(short_image.record), 0);
}

TEST(FindSensorEdges, TakeTheLitAreasOuterEdgesOnRow5) {
    struct Case {
        int dpi, width, first_lit, last_lit;
        std::array<uint32_t, 3> left, right;
    };
    const Case cases[] = {
        {200, 1728, 40, 1687, {51, 576, 1152}, {575, 1151, 1675}},
        {100, 864, 20, 843, {31, 288, 576}, {287, 575, 831}},
    };
    for (const Case& c : cases) {
        Image image(c.width, 100);
        image.fill({5}, c.first_lit, c.last_lit, 101);
        SensorEdges edges;
        for (uint32_t s = 0; s < 3; ++s)
            RK220K_FindSensorEdges(image.record, edges, s, 0, c.dpi, 101);
        EXPECT_EQ(edges.left, c.left) << c.dpi;
        EXPECT_EQ(edges.right, c.right) << c.dpi;
        EXPECT_THAT(edges.found, ElementsAre(1, 1, 1, 1, 1, 1));
    }
}

TEST(FindSensorEdges, MarkOnlyWhatTheyFind) {
    Image image(1728, 64);
    image.fill({5}, 40, 1687, 11);
    // Early firmware takes 11 as lit, from 0xE580 a sample must reach 101: both edges 0 and
    // unmarked.
    SensorEdges early;
    RK220K_FindSensorEdges(image.record, early, 0, 0, 200, 11);
    EXPECT_THAT(early.found, ElementsAre(1, 1, 0, 0, 0, 0));
    SensorEdges none;
    RK220K_FindSensorEdges(image.record, none, 0, 0, 200, 101);
    EXPECT_THAT(none.found, ElementsAre(0, 0, 0, 0, 0, 0));

    // Selector 1 looks 1728 bytes on: row 6 at 200 DPI.
    Image shifted(1728, 64);
    shifted.fill({6}, 100, 1600, 255);
    SensorEdges later;
    RK220K_FindSensorEdges(shifted.record, later, 0, 1, 200, 11);
    RK220K_FindSensorEdges(shifted.record, later, 2, 1, 200, 11);
    EXPECT_EQ(later.left[0], 111u);
    EXPECT_EQ(later.right[2], 1588u);

    // An edge already marked is not searched again (and reads 0 after the call).
    SensorEdges marked;
    marked.found[0] = 1;
    marked.left[0] = 77;
    RK220K_FindSensorEdges(image.record, marked, 0, 0, 200, 11);
    EXPECT_EQ(marked.left[0], 0u);
    EXPECT_EQ(marked.right[0], 575u);
}

// Channel 1's segment 576-1151 (width 575, 576 columns), `saturated` of its columns at 255 in
// the five rows of the colour, the others at 200.
struct SaturationCase {
    const char* name;
    const CalibrationValues& values;
    uint8_t phase;
    int saturated;
    int result;
};

void PrintTo(const SaturationCase& c, std::ostream* os) { *os << c.name; }

class CheckSaturation : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(CheckSaturation, ComparesTheShareOf255WithTheSegmentsWidth) {
    const SaturationCase& c = GetParam();
    for (const uint8_t colour : {0, 1, 2}) {
        Image image(1728, 64);
        const int first = 2 + colour;  // rows of red light at 200 DPI: 2, 5, ..., 14
        const std::initializer_list<int> rows = {first, first + 3, first + 6, first + 9,
                                                 first + 12};
        image.fill(rows, 576, 1151, 200);
        image.fill(rows, 576, 576 + c.saturated - 1, 255);
        SensorEdges edges;
        edges.left[1] = 576;
        edges.right[1] = 1151;
        edges.found = {1, 1, 1, 1, 1, 1};
        EXPECT_EQ(RK220K_CheckSaturation(image.record, edges, 0, 1, colour, c.phase, 200, c.values),
                  c.result)
            << +colour;
        // The other colours' rows are not looked at.
        const uint8_t other = static_cast<uint8_t>((colour + 1) % 3);
        EXPECT_EQ(RK220K_CheckSaturation(image.record, edges, 0, 1, other, c.phase, 200, c.values),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shares, CheckSaturation,
    ::testing::Values(SaturationCase{"EarlyFull", Early(), kGainPhase, 575, 2},
                      SaturationCase{"EarlyBelowFull", Early(), kGainPhase, 574, 1},
                      SaturationCase{"EarlyPartial", Early(), kGainPhase, 518, 1},
                      SaturationCase{"EarlyBelowPartial", Early(), kGainPhase, 517, 0},
                      SaturationCase{"TunedFull", Tuned(), kGainPhase, 570, 2},
                      SaturationCase{"TunedBelowFull", Tuned(), kGainPhase, 569, 1},
                      SaturationCase{"EarlyOffset", Early(), kOffsetPhase, 570, 1},
                      SaturationCase{"EarlyBelowOffset", Early(), kOffsetPhase, 569, 0},
                      SaturationCase{"TunedOffset", Tuned(), kOffsetPhase, 340, 1},
                      SaturationCase{"TunedBelowOffset", Tuned(), kOffsetPhase, 339, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckSaturationGainPhase, FindsTheEdgesOfSegmentsWithoutThemFirst) {
    Image image(1728, 64, 0);
    image.fill({5}, 40, 1687, 255);  // row 5 is a red row
    image.fill({2, 5, 8, 11, 14}, 40, 1687, 255);
    SensorEdges edges;
    EXPECT_EQ(RK220K_CheckSaturation(image.record, edges, 0, 0, 0, kGainPhase, 200, Early()), 2);
    EXPECT_THAT(edges.left, ElementsAre(51, 576, 1152));
    EXPECT_THAT(edges.right, ElementsAre(575, 1151, 1675));
    // The offset phase uses the edges as they are: without any, one column (0) of backing.
    SensorEdges none;
    EXPECT_EQ(RK220K_CheckSaturation(image.record, none, 0, 0, 0, kOffsetPhase, 200, Early()), 0);
}

TEST(CheckSaturation100Dpi, TakesRowsFrom50) {
    Image image(864, 100);
    image.fill({51, 54, 57, 60, 63}, 288, 575, 255);  // green light at 100 DPI
    SensorEdges edges;
    edges.left[1] = 288;
    edges.right[1] = 575;
    edges.found = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(RK220K_CheckSaturation(image.record, edges, 0, 1, 1, kGainPhase, 100, Early()), 2);
    EXPECT_EQ(RK220K_CheckSaturation(image.record, edges, 0, 1, 0, kGainPhase, 100, Early()), 0);
}

// Segments of 100 columns each (50-149, 650-749, 1250-1349) whose `shares` columns read 200 in
// rows 2 to 4, the others each a value of its own.
Image UniformityImage(std::array<int, 3> shares, SensorEdges& edges) {
    Image image(1728, 64);
    for (uint32_t s = 0; s < 3; ++s) {
        const int first = 50 + 600 * static_cast<int>(s);
        for (int i = 0; i < 100; ++i)
            image.fill({2, 3, 4}, first + i, first + i,
                       i < shares[s] ? 200 : static_cast<uint8_t>(1 + i));
        edges.left[s] = static_cast<uint32_t>(first);
        edges.right[s] = static_cast<uint32_t>(first + 99);
    }
    return image;
}

TEST(CheckUniformity, ComparesEachSegmentsShareWithTheMeanLessTheMargin) {
    struct Case {
        std::array<int, 3> shares;
        uint8_t margin;
        int result;
    };
    const Case cases[] = {
        {{90, 80, 70}, 5, 4},    // limit 75
        {{90, 80, 70}, 20, 0},   // limit 60
        {{80, 80, 75}, 5, 0},    // limit 73
        {{3, 3, 3}, 5, 4},       // the mean less the margin wraps to 254
    };
    for (const Case& c : cases) {
        SensorEdges edges;
        Image image = UniformityImage(c.shares, edges);
        std::array<uint8_t, 3> shares{};
        EXPECT_EQ(RK220K_CheckUniformity(image.record, edges, shares, 200, c.margin), c.result)
            << c.shares[0] << " " << c.shares[1] << " " << c.shares[2] << " " << +c.margin;
        EXPECT_THAT(shares, ElementsAre(c.shares[0], c.shares[1], c.shares[2]));
    }
}

TEST(CheckUniformity, StopsAtAColumnAverageOf0) {
    SensorEdges edges;
    Image image = UniformityImage({90, 90, 90}, edges);
    image.fill({2, 3, 4}, 700, 700, 0);  // in segment 1
    std::array<uint8_t, 3> shares = {7, 7, 7};
    EXPECT_EQ(RK220K_CheckUniformity(image.record, edges, shares, 200, 20), 4);
    EXPECT_THAT(shares, ElementsAre(90, 7, 7));  // segment 0 was done, the others not
}

TEST(CheckUniformity, ASegmentWithoutColumnsHasShare0) {
    SensorEdges edges;
    Image image = UniformityImage({90, 90, 90}, edges);
    edges.left[2] = 1400;  // edges crossed: right - left + 1 is 0
    edges.right[2] = 1399;
    std::array<uint8_t, 3> shares{};
    EXPECT_EQ(RK220K_CheckUniformity(image.record, edges, shares, 200, 20), 4);
    EXPECT_THAT(shares, ElementsAre(90, 90, 0));
}

}  // namespace
}  // namespace tolmarix::rk220k
