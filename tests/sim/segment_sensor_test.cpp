// The simulated RK350 family's three sensor segments: which ADC set each third of the row takes,
// its weak elements, and the dark backing where there is no sheet.
#include <gtest/gtest.h>

#include <vector>

#include "sim/scan/calibration_stream.h"
#include "sim/scan/segment_sensor.h"

namespace tolmarix {
namespace {

using sim::AdcSets;
using sim::SensorSegment;

constexpr int kWidth = 2592;  // 300 DPI

uint8_t At(const std::vector<uint8_t>& image, int row, int column) {
    return image[static_cast<size_t>(row) * kWidth + column];
}

TEST(SegmentSensor, EachThirdOfTheRowIsDigitisedWithTheSetServingIt) {
    const auto sheet = sim::CalibrationSheet(0, 1727, 255);
    std::array<SensorSegment, 3> segments{};
    // Set 2 serves the first third, set 0 the last; white reads 155 + 5 × gain.
    const AdcSets sets = {{{10, 0, 64, 150}, {4, 0, 64, 150}, {2, 0, 64, 150}}};
    const auto image = sim::SegmentCalibrationImage(&sheet->front, 300, 20, segments, sets);
    ASSERT_EQ(image.size(), 20u * kWidth);
    EXPECT_EQ(At(image, 0, 0), 165);
    EXPECT_EQ(At(image, 19, 863), 165);
    EXPECT_EQ(At(image, 5, 864), 175);
    EXPECT_EQ(At(image, 5, 1728), 205);
    EXPECT_EQ(At(image, 5, 2591), 205);
    EXPECT_EQ(sim::SegmentOf(863, kWidth), 0);
    EXPECT_EQ(sim::SegmentOf(864, kWidth), 1);
    EXPECT_EQ(sim::SegmentOf(2591, kWidth), 2);
}

TEST(SegmentSensor, WeakElementsReadDarkOutsideTheirOffsetWindow) {
    const auto sheet = sim::CalibrationSheet(0, 1727, 255);
    std::array<SensorSegment, 3> segments{};
    segments[1].weak_every = 16;
    segments[1].weak_lit = {40, 126};
    AdcSets sets{};
    sets[1] = {20, 39, 64, 150};
    const auto dark = sim::SegmentCalibrationImage(&sheet->front, 300, 8, segments, sets);
    EXPECT_EQ(At(dark, 3, 864 + 8), 0);
    EXPECT_EQ(At(dark, 3, 864 + 24), 0);
    EXPECT_EQ(At(dark, 3, 864 + 9), 255);
    EXPECT_EQ(At(dark, 3, 864), 255);
    sets[1][1] = 40;
    const auto lit = sim::SegmentCalibrationImage(&sheet->front, 300, 8, segments, sets);
    EXPECT_EQ(At(lit, 3, 864 + 8), 255);
}

TEST(SegmentSensor, WithoutASheetOrPastItsEdgesTheElementsSeeTheDarkBacking) {
    const auto sheet = sim::CalibrationSheet(300, 1000, 255, 10);
    std::array<SensorSegment, 3> segments{};
    AdcSets sets{};
    sets[2] = {20, 0, 64, 150};
    sets[1] = {20, 5, 64, 150};  // a positive offset lifts the backing too
    const auto image = sim::SegmentCalibrationImage(&sheet->front, 300, 20, segments, sets);
    EXPECT_EQ(At(image, 0, 449), 0);
    EXPECT_EQ(At(image, 0, 450), 255);   // column 300 of the sheet at 200 DPI
    EXPECT_EQ(At(image, 14, 450), 255);
    EXPECT_EQ(At(image, 15, 450), 0);    // past the sheet's 10 rows
    EXPECT_EQ(At(image, 0, 1600), 5);
    const auto none = sim::SegmentCalibrationImage(nullptr, 300, 20, segments, sets);
    EXPECT_EQ(At(none, 0, 450), 0);
}

}  // namespace
}  // namespace tolmarix
