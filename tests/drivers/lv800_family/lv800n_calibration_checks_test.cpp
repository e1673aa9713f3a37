// The LV800N's checks of a calibration band: the edges above 10, the gain test's 251 to 255,
// the offset and brightness tests with their dark columns, the order of the trial values and
// the brightness kept.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/lv800/lv800_calibration_search.h"
#include "drivers/lv800n/lv800n_calibration.h"
#include "drivers/lv800n/lv800n_calibration_checks.h"

namespace tolmarix::lv800n {
namespace {

using lv800::CalibrationEdges;

// A 864 × 32 band of 8-bit pixels, `level` from column `first` to `last` inclusive.
struct Band {
    Band(int first, int last, uint8_t level = 255) : pixels(864 * 32, 0) { fill(first, last, level); }
    void fill(int first, int last, uint8_t level) {
        for (int y = 0; y < 32; ++y)
            for (int x = first; x <= last; ++x) pixels[static_cast<size_t>(y) * 864 + x] = level;
    }
    std::vector<uint8_t> pixels;
    ScanImage image{864, 32, 8, pixels.data()};
};

TEST(Lv800nCalibrationChecks, EdgesLieInsideThePixelsAbove10) {
    Band band(100, 699, 10);
    band.fill(200, 599, 11);
    CalibrationEdges edges;
    LV800N_CalibFindEdges(band.image, edges);
    EXPECT_TRUE(edges.left_found && edges.right_found);
    EXPECT_EQ(edges.left, 201);
    EXPECT_EQ(edges.right, 598);
}

struct GainCase {
    const char* name;
    uint8_t first_half;   // columns 201 to 399
    uint8_t second_half;  // columns 400 to 598
    int result;
};

TEST(Lv800nCalibrationChecks, GainWantsEveryColumnFrom251AndTheMostAt255) {
    const GainCase cases[] = {{"AllAt255", 255, 255, 1},
                              {"AsManyAt252AsAt255", 252, 255, 1},  // a tie goes to 255
                              {"MoreAt254ThanAt255", 254, 254, 0},
                              {"AllAt251", 251, 251, 0},
                              {"HalfAt250", 250, 255, 0},
                              {"HalfDark", 0, 255, 0}};
    for (const GainCase& c : cases) {
        Band band(200, 599);
        band.fill(201, 399, c.first_half);
        band.fill(400, 598, c.second_half);
        if (c.second_half == 254) band.fill(598, 598, 255);  // one column at 255
        CalibrationEdges edges{201, 598, true, true};
        EXPECT_EQ(LV800N_CalibCheckGain(band.image, edges), c.result) << c.name;
    }
}

struct SpanCase {
    const char* name;
    int first, last;  // columns set to `level`
    uint8_t level;
    uint8_t direction;
    int offset;  // what the offset test answers
    int bright;  // what the brightness test answers
};

// Edges 200 and 300: direction 0 looks at columns 200 to 299, direction 1 at 201 to 300; the
// brightness test's inner columns are 230 to 269.
TEST(Lv800nCalibrationChecks, OffsetAndBrightnessCountTheColumnsBetweenTheEdges) {
    const SpanCase cases[] = {
        {"AllWhite", 0, -1, 0, 0, 1, 1},
        {"OneColumnAt219", 250, 250, 219, 0, 1, 0},
        {"TwoColumnsAt219", 250, 251, 219, 0, 0, 0},
        {"OneOuterColumnAt249", 210, 210, 249, 0, 1, 0},  // 99 of 100 below 99.1 %
        {"AnOuterColumnAt250", 210, 210, 250, 0, 1, 1},
        {"AnInnerColumnAt254", 250, 250, 254, 0, 1, 0},
        {"OneDarkColumn", 250, 250, 0, 0, 2, 2},
        {"TheLeftEdgeDarkFromTheLeft", 200, 200, 0, 0, 2, 2},
        {"TheLeftEdgeDarkFromTheRight", 200, 200, 0, 1, 1, 1},
        {"TheRightEdgeDarkFromTheRight", 300, 300, 0, 1, 2, 2},
    };
    for (const SpanCase& c : cases) {
        Band band(0, 863);
        if (c.last >= c.first) band.fill(c.first, c.last, c.level);
        const CalibrationEdges edges{200, 300, true, true};
        EXPECT_EQ(LV800N_CalibCheckOffset(band.image, edges, c.direction), c.offset) << c.name;
        EXPECT_EQ(LV800N_CalibCheckBright(band.image, edges, c.direction), c.bright) << c.name;
    }
}

TEST(Lv800nCalibrationChecks, AnEmptySpanPassesNeitherTest) {
    Band band(0, 863);
    for (const CalibrationEdges& edges :
         {CalibrationEdges{300, 300, true, true}, CalibrationEdges{301, 299, true, true}}) {
        EXPECT_EQ(LV800N_CalibCheckOffset(band.image, edges), 0);
        EXPECT_EQ(LV800N_CalibCheckBright(band.image, edges), 0);
    }
}

TEST(Lv800nCalibrationChecks, OffsetAndBrightnessTrialsRunDownFrom255ThenUpFrom0) {
    using lv800::TrialOrder;
    const int steps[] = {0, 127, 128, 255};
    const int down_then_up[] = {255, 128, 0, 127};
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(lv800::TrialValue(TrialOrder::DownThenUp, steps[i]), down_then_up[i]);
        EXPECT_EQ(lv800::TrialValue(TrialOrder::Upward, steps[i]), steps[i]);
    }
}

TEST(Lv800nCalibrationChecks, KeepsABrightnessFrom138LessATwentieth) {
    const int found[] = {255, 200, 139, 138, 137, 100, 16, 0};
    const int kept[] = {243, 190, 133, 132, 137, 100, 16, 0};
    for (size_t i = 0; i < std::size(found); ++i) EXPECT_EQ(KeptBright(found[i]), kept[i]);
}

}  // namespace
}  // namespace tolmarix::lv800n
