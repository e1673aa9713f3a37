// The shading correction of a line: the level band a pixel falls into, the limits, the white
// above the top level, the columns left alone, and 100 DPI's every second table column.
#include "drivers/rk220g/shading_correction.h"
#include "support/print_fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <random>
#include <vector>

#include "core/cpu_features.h"

namespace tolmarix::rk220g {
namespace {

constexpr int kColumn = 500;  // a column well inside the corrected span

// Levels 20 to 240 in steps of 14 and 2/3 (the last exactly 240); level k's correction is
// `per_level[k]` in every column.
std::unique_ptr<ShadingModel> Model(const std::array<int32_t, 16>& per_level) {
    auto m = std::make_unique<ShadingModel>();
    for (int k = 0; k < 16; ++k) {
        m->levels[k] = 20 + (220 * k) / 15;
        m->corrections[k].fill(per_level[k]);
    }
    return m;
}

std::array<int32_t, 16> Ramp() {  // level k corrects by k + 1
    std::array<int32_t, 16> a{};
    for (int k = 0; k < 16; ++k) a[k] = k + 1;
    return a;
}

// The line corrected through the model's table, as the scans correct it.
void Correct(std::vector<uint8_t>& line, int resolution, const ShadingModel& m) {
    const auto table = std::make_unique<ShadingLineTable>();
    BuildShadingLineTable(m, *table);
    RK220G_CorrectLine(line, resolution, *table);
}

uint8_t Corrected(uint8_t pixel, const ShadingModel& m, int resolution = 200) {
    std::vector<uint8_t> line(1728, 0);
    line[kColumn] = pixel;
    Correct(line, resolution, m);
    return line[kColumn];
}

struct Pixel {
    uint8_t in;
    uint8_t out;
};

void PrintTo(const Pixel& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "in", c.in, "out", c.out);
}

class CorrectLinePixels : public ::testing::TestWithParam<Pixel> {};

// With L0 = 20 and L15 = 240; level k corrects by k + 1.
TEST_P(CorrectLinePixels, APixelTakesTheCorrectionOfTheFirstLevelAtOrAboveIt) {
    const auto m = Model(Ramp());
    EXPECT_EQ(Corrected(GetParam().in, *m), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, CorrectLinePixels,
    ::testing::Values(Pixel{15, 15},    // at or below L0 - 5: no correction
                      Pixel{16, 17},    // from L0 - 4 up: level 0's
                      Pixel{20, 21},    // L0 itself: level 0's
                      Pixel{21, 23},    // above L0: level 1's (L1 = 34)
                      Pixel{34, 36},    // L1 itself
                      Pixel{224, 239},  // level 14's (L14 = 225, + 15): below L15 = 240
                      Pixel{225, 255},  // level 14's takes it to 240 = L15: white
                      Pixel{226, 255},  // level 15's takes it to 242: white
                      Pixel{240, 255},  // at L15: white
                      Pixel{250, 255},  // above L15: no correction, and white
                      Pixel{255, 255}));

TEST(CorrectLine, LevelsOutOfOrderGiveThePixelTheFirstLevelAtOrAboveItInLevelOrder) {
    auto m = Model(Ramp());
    m->levels[1] = 100;  // above levels 2 to 5
    EXPECT_EQ(Corrected(60, *m), 62);   // level 1's, though level 4 (L4 = 78) is nearer
    EXPECT_EQ(Corrected(101, *m), 108);  // level 6's (L6 = 108): the first at or above it
}

TEST(CorrectLine, ResultsAreLimitedTo0And255) {
    std::array<int32_t, 16> down{}, up{};
    down.fill(-30);
    up.fill(30);
    EXPECT_EQ(Corrected(20, *Model(down)), 0);
    auto high = Model(up);
    high->levels[15] = 255;  // so that white comes from the limit alone
    EXPECT_EQ(Corrected(240, *high), 255);
    EXPECT_EQ(Corrected(20, *Model(up)), 50);
}

TEST(CorrectLine, LevelsOfZerosTurnEveryCorrectedPixelWhiteAndLeaveTheEdges) {
    const auto zeros = std::make_unique<ShadingModel>();
    std::vector<uint8_t> line(1728, 100);
    Correct(line, 158, *zeros);
    for (int c = 0; c < 1728; ++c)
        ASSERT_EQ(line[c], c < 16 || c >= 1712 ? 100 : 255) << c;
}

TEST(CorrectLine, At100DpiPixelCTakesTableColumn2CAndTheEndsStay) {
    auto m = Model({});
    for (int c = 0; c < 1728; ++c) m->corrections[0][c] = c % 100;  // column 32 → 32, 1694 → 94
    std::vector<uint8_t> line(1728, 20);
    Correct(line, 100, *m);
    EXPECT_EQ(line[16], 20 + 32);
    EXPECT_EQ(line[847], 20 + 94);
    for (int c : {0, 15, 848, 863, 864, 1727}) EXPECT_EQ(line[c], 20) << c;
}

TEST(CorrectLine, AnyOtherResolutionOrAShortLineIsLeftAsItIs) {
    const auto m = Model(Ramp());
    for (int resolution : {150, 300, 0, 200 + 256}) {
        std::vector<uint8_t> line(1728, 100);
        Correct(line, resolution, *m);
        EXPECT_EQ(line[kColumn], 100) << resolution;
    }
    std::vector<uint8_t> short_line(864, 100);
    Correct(short_line, 200, *m);
    EXPECT_EQ(short_line[kColumn], 100);
}

// A pixel by the rule itself: the first level at or above it, in level order, unless it lies at
// or below L0 - 5; the sum limited; white from L15 up; 255 stays.
uint8_t ByTheRule(int p, int table_column, const ShadingModel& m) {
    const auto& L = m.levels;
    int64_t d = 0;
    if (p > static_cast<int64_t>(L[0]) - 5)
        for (int k = 0; k < 16; ++k)
            if (p <= L[k]) {
                d = m.corrections[k][table_column];
                break;
            }
    int64_t v = p == 255 ? 255 : std::clamp<int64_t>(p + d, 0, 255);
    if (v >= L[15]) v = 255;
    return static_cast<uint8_t>(v);
}

// Models of every kind: levels rising, out of order, below 0 and above 255; corrections of
// either sign up to beyond what a byte holds; every grey in every column, at each resolution,
// through the plain path and through the vector path where the processor has one.
TEST(CorrectLine, EveryGreyInEveryColumnFollowsTheRuleForAnyModel) {
    std::mt19937 random(9);
    const auto m = std::make_unique<ShadingModel>();
    const auto table = std::make_unique<ShadingLineTable>();
    for (int model = 0; model < 12; ++model) {
        for (int k = 0; k < 16; ++k) {
            m->levels[k] = model % 3 == 0 ? 10 + 15 * k
                                          : static_cast<int32_t>(random() % 300) - 20;
            const int32_t spread = model < 6 ? 30 : 350;
            for (int32_t& d : m->corrections[k]) {
                d = static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
                if (model == 5) d = random() % 2 ? INT32_MIN : INT32_MAX;
            }
        }
        if (model == 4) m->levels[15] = 300;
        if (model == 7) m->levels[0] = INT32_MIN;
        BuildShadingLineTable(*m, *table);
        for (const bool vectors : {false, true})
            for (const int resolution : {200, 158, 100}) {
                AllowAvx2ForTests(vectors);
                const int width = resolution == 100 ? 864 : 1728, step = 1728 / width;
                for (int shift = 0; shift < 256; ++shift) {
                    std::vector<uint8_t> line(1728), before(1728);
                    for (int c = 0; c < 1728; ++c)
                        before[c] = line[c] = static_cast<uint8_t>(c * 7 + shift);
                    RK220G_CorrectLine(line, resolution, *table);
                    for (int c = 0; c < 1728; ++c) {
                        const bool corrected = c >= 16 && c < width - 16;
                        ASSERT_EQ(line[c],
                                  corrected ? ByTheRule(before[c], c * step, *m) : before[c])
                            << "model " << model << ", " << resolution << " DPI, column " << c
                            << (vectors ? "" : ", plain path");
                    }
                }
            }
    }
    AllowAvx2ForTests(true);
}

TEST(CorrectLineAtLevel, AddsTheLevelBelowsCorrectionsToColumns16To1711Only) {
    auto m = Model({});
    m->corrections[0].fill(-10);
    m->corrections[15].fill(40);
    std::vector<uint8_t> line(1728, 5);
    RK220G_CorrectLineAtLevel(line, 1, *m);
    for (int c = 0; c < 1728; ++c) ASSERT_EQ(line[c], c < 16 || c >= 1712 ? 5 : 0) << c;
    line.assign(1728, 230);
    RK220G_CorrectLineAtLevel(line, 16, *m);
    EXPECT_EQ(line[kColumn], 255);
}

TEST(CorrectLineAtLevel, Level255AndLevelsWithoutARowChangeNothing) {
    auto m = Model(Ramp());
    for (int level : {255, 0, 17, 254, -1}) {
        std::vector<uint8_t> line(1728, 100);
        RK220G_CorrectLineAtLevel(line, level, *m);
        EXPECT_EQ(line[kColumn], 100) << level;
    }
}

TEST(ShadingLevels, RiseWhenNoneFallsAndTheLastIsAboveTheFirst) {
    ShadingModel m;
    EXPECT_FALSE(ShadingLevelsRise(m));
    for (int k = 0; k < 16; ++k) m.levels[k] = 10 * k;
    EXPECT_TRUE(ShadingLevelsRise(m));
    m.levels[7] = m.levels[8];
    EXPECT_TRUE(ShadingLevelsRise(m));
    m.levels[7] = 200;
    EXPECT_FALSE(ShadingLevelsRise(m));
}

}  // namespace
}  // namespace tolmarix::rk220g
