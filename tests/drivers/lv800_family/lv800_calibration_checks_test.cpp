// The LV800's checks of a calibration band: edges on row 15, the gain and white tests over the
// 16-row column means between them, and the gain kept once a trial saturates.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "drivers/lv800/lv800_calibration.h"
#include "drivers/lv800/lv800_calibration_checks.h"
#include "drivers/lv800n/lv800n_calibration_checks.h"

namespace tolmarix::lv800 {
namespace {

// A 864 × 32 band of 8-bit pixels, `level` from column `first` to `last` inclusive.
struct Band {
    // Columns are not checked against the row's 864, so callers stay within 0 to 863. A `last`
    // below `first` lights nothing and leaves the band black.
    Band(int first, int last, uint8_t level = 255) : pixels(864 * 32, 0) {
        for (int y = 0; y < 32; ++y)
            for (int x = first; x <= last; ++x) pixels[static_cast<size_t>(y) * 864 + x] = level;
        // The image points into this band's own vector, so a copied Band would still have its
        // image on the original's pixels.
        image = {864, 32, 8, pixels.data()};
    }
    std::vector<uint8_t> pixels;
    ScanImage image{};
};

TEST(Lv800CalibrationChecks, FindEdgesInsideTheLitColumnsOfRow15AndKeepThemOnceFound) {
    CalibrationEdges edges;
    Band dark(0, -1);
    EXPECT_EQ(LV800_CalibCheckGain(dark.image, edges), 0);
    EXPECT_FALSE(edges.left_found || edges.right_found);  // searched again on the next band

    Band lit(100, 699);
    EXPECT_EQ(LV800_CalibCheckGain(lit.image, edges), 1);
    EXPECT_EQ(edges.left, 101);
    EXPECT_EQ(edges.right, 698);

    // A fresh search would give 11 and 849 here; with both found flags set, the check keeps the
    // earlier 101 and 698.
    Band wider(10, 850);
    EXPECT_EQ(LV800_CalibCheckGain(wider.image, edges), 1);
    EXPECT_EQ(edges.left, 101);
    EXPECT_EQ(edges.right, 698);
}

TEST(Lv800CalibrationChecks, GainFailsOnAnyColumnBetweenDarkAndSaturated) {
    Band band(100, 699);
    CalibrationEdges edges{101, 698, true, true};
    EXPECT_EQ(LV800_CalibCheckGain(band.image, edges), 1);
    // All 16 rows of column 400 change, so its mean is exactly 200, and that one column is enough
    // to fail the band.
    for (int y = 0; y < 16; ++y) band.pixels[static_cast<size_t>(y) * 864 + 400] = 200;
    EXPECT_EQ(LV800_CalibCheckGain(band.image, edges), 0);
    Band grey(100, 699, 254);
    EXPECT_EQ(LV800_CalibCheckGain(grey.image, edges), 0);
}

struct WhiteCase {
    int span;
    int dark_columns;
    int result;
};

TEST(Lv800CalibrationChecks, WhiteNeedsNinetyNinePercentOfTheSpanAtFullWhite) {
    // The count needed is rounded down: of 100 columns 99 pass and 98 fail, while of 50 columns 49
    // are enough, though that is 98 percent. A span of 0 fails instead of passing on no columns.
    const WhiteCase cases[] = {{100, 1, 1}, {100, 2, 0}, {50, 1, 1}, {50, 2, 0}, {0, 0, 0}};
    for (const WhiteCase& c : cases) {
        Band band(0, 863);
        CalibrationEdges edges{200, 200 + c.span, true, true};
        for (int x = 200; x < 200 + c.dark_columns; ++x)
            for (int y = 0; y < 16; ++y) band.pixels[static_cast<size_t>(y) * 864 + x] = 0;
        EXPECT_EQ(LV800_CalibCheckWhite(band.image, edges), c.result)
            << "span " << c.span << ", dark " << c.dark_columns;
    }
}

TEST(Lv800CalibrationChecks, WhiteFromTheRightLooksPastTheLeftEdge) {
    Band band(0, 863);
    for (int y = 0; y < 16; ++y)
        for (int x = 200; x < 202; ++x) band.pixels[static_cast<size_t>(y) * 864 + x] = 0;
    // Of the dark columns 200 and 201, direction 0 meets both and counts 98 white; direction 1
    // meets only 201 and counts 99, which passes.
    const CalibrationEdges edges{200, 300, true, true};
    EXPECT_EQ(LV800_CalibCheckWhite(band.image, edges, 0), 0);  // columns 200 to 299
    EXPECT_EQ(LV800_CalibCheckWhite(band.image, edges, 1), 1);  // columns 201 to 300
}

struct PatternCase {
    const char* name;
    // The edges handed to the pattern test, not the lit columns: the band itself is white from 0
    // to 863.
    int first, last;
    std::vector<std::pair<int, uint8_t>> pixels;  // row 15, over a white row
    bool refused;
};

// The pattern test over row 15: the span, then the pixels below 232 it allows at the edges.
TEST(Lv800CalibrationChecks, PatternRefusesADarkPixelAwayFromTheEdges) {
    // Only a span (last minus first) of 782 to 830 is examined; outside it even a black pixel is
    // accepted. Away from the edges 231 is refused. The first column may go down to 59 and its
    // neighbour to 117. The last column matters only when the one before it is below 232: then
    // that one needs 117 and the last 59.
    const PatternCase cases[] = {
        {"White", 40, 840, {}, false},
        {"DarkInside", 40, 840, {{400, 231}}, true},
        {"DarkButTheSpanIsTooNarrow", 40, 821, {{400, 0}}, false},
        {"DarkButTheSpanIsTooWide", 20, 851, {{400, 0}}, false},
        {"NarrowestSpan", 40, 822, {{400, 0}}, true},
        {"WidestSpan", 20, 850, {{400, 0}}, true},
        {"ADarkLastColumnAloneIsNotLookedAt", 40, 840, {{840, 0}}, false},
        {"GreyAtTheFirstColumn", 40, 840, {{40, 59}}, false},
        {"DarkAtTheFirstColumn", 40, 840, {{40, 58}}, true},
        {"GreyNextToTheFirstColumn", 40, 840, {{41, 117}}, false},
        {"DarkerNextToTheFirstColumn", 40, 840, {{41, 116}}, true},
        {"GreyBeforeTheLastColumn", 40, 840, {{839, 117}, {840, 59}}, false},
        {"DarkerBeforeTheLastColumn", 40, 840, {{839, 116}}, true},
        {"GreyBeforeADarkLastColumn", 40, 840, {{839, 200}, {840, 58}}, true},
        {"ColumnsOutsideTheRecordAreDark", -1, 800, {}, true},
    };
    for (const PatternCase& c : cases) {
        Band band(0, 863);
        for (const auto& [x, level] : c.pixels) band.pixels[15 * 864 + x] = level;
        EXPECT_EQ(LV800_CalibCheckPattern(band.image, c.first, c.last), c.refused ? 1 : 0)
            << c.name;
        // Both models must agree on every case; only the refusal code differs, 1 against 99.
        EXPECT_EQ(lv800n::LV800N_CalibCheckPattern(band.image, c.first, c.last),
                  c.refused ? 99 : 0)
            << c.name;
    }
}

TEST(Lv800CalibrationChecks, ABandThatEndedEarlyReadsAsDark) {
    Band band(100, 699);
    // The pixels stay white, so only the height of 0 can make both checks fail.
    band.image.height = 0;
    CalibrationEdges edges{101, 698, true, true};
    EXPECT_EQ(LV800_CalibCheckGain(band.image, edges), 0);
    EXPECT_EQ(LV800_CalibCheckWhite(band.image, edges), 0);
}

TEST(Lv800CalibrationChecks, KeepsTwoStepsMoreBelowGain30) {
    const int found[] = {0, 28, 29, 30, 34};
    // The two steps are added below 30 only, so the result is not monotonic: 29 becomes 31, while
    // 30 stays 30.
    const int kept[] = {2, 30, 31, 30, 34};
    for (size_t i = 0; i < std::size(found); ++i) EXPECT_EQ(KeptGain(found[i]), kept[i]);
}

}  // namespace
}  // namespace tolmarix::lv800
