// The simulated colour sensor line of a calibration scan: which row is lit by which LED, which
// ADC channel reads which element, and what the sheet, the backing and a dead element give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/scan/colour_calibration_sensor.h"

namespace tolmarix {
namespace {

using sim::ColourCalibrationFrame;
using sim::ColourCalibrationRows;
using sim::ColourCalibrationSensor;

// The sample of row `row` at column `x` of rows of `width`.
uint8_t At(const std::vector<uint8_t>& rows, int width, int row, int x) {
    return rows[static_cast<size_t>(row) * width + x];
}

TEST(ColourCalibrationSensor, SendsGreenBlueAndRedRowsForEachLine) {
    ColourCalibrationSensor sensor;
    sensor.sensitivity.assign(sim::kColourSensorElements, 100);
    ColourCalibrationFrame frame;
    frame.lines = 2;
    frame.leds = {255, 102, 51};  // red, green, blue
    const auto rows = ColourCalibrationRows(sensor, frame);
    ASSERT_EQ(rows.size(), 2u * 3 * 1728);
    // At gain 0 white reads 40 × light / 255: green 16, blue 8, red 40; the line repeats.
    for (const int line : {0, 1}) {
        EXPECT_EQ(At(rows, 1728, 3 * line, 800), 16);
        EXPECT_EQ(At(rows, 1728, 3 * line + 1, 800), 8);
        EXPECT_EQ(At(rows, 1728, 3 * line + 2, 800), 40);
    }
}

TEST(ColourCalibrationSensor, ReadsEachThirdThroughItsOwnChannel) {
    ColourCalibrationSensor sensor;
    ColourCalibrationFrame frame;
    frame.lines = 1;
    frame.leds = {255, 255, 255};
    frame.gains = {10, 20, 30};   // channels 0, 1, 2: 40 + 8 × 10, 40 + 9 × 20, 40 + 10 × 30
    frame.offsets = {0, 5, 130};  // 130 lowers by 2
    const auto rows = ColourCalibrationRows(sensor, frame);
    EXPECT_EQ(At(rows, 1728, 2, 100), 255);       // segment 0, channel 2: 340, clipped
    EXPECT_EQ(At(rows, 1728, 2, 700), 220 + 5);   // segment 1, channel 1
    EXPECT_EQ(At(rows, 1728, 2, 1200), 120);      // segment 2, channel 0
    // A weak element (94 % of 255: 239) and the backing beside the sheet.
    EXPECT_EQ(At(rows, 1728, 2, 1210), 239 * 120 / 255);
    EXPECT_EQ(At(rows, 1728, 2, 39), 0);
    EXPECT_EQ(At(rows, 1728, 2, 1700), 0);
}

TEST(ColourCalibrationSensor, SeesTheBackingWithoutASheetAndNothingAtADeadElement) {
    ColourCalibrationSensor sensor;
    sensor.dead_elements = {800};
    ColourCalibrationFrame frame;
    frame.lines = 1;
    frame.leds = {255, 255, 255};
    frame.gains = {62, 62, 62};
    auto rows = ColourCalibrationRows(sensor, frame);
    EXPECT_EQ(At(rows, 1728, 0, 800), 0);
    EXPECT_EQ(At(rows, 1728, 0, 801), 255);

    frame.sheet = false;
    rows = ColourCalibrationRows(sensor, frame);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](uint8_t v) { return v == 0; }));
}

TEST(ColourCalibrationSensor, ReadsEverySecondElementAt100Dpi) {
    ColourCalibrationSensor sensor;
    ColourCalibrationFrame frame;
    frame.dpi = 100;
    frame.lines = 3;
    frame.leds = {255, 255, 255};
    const auto rows = ColourCalibrationRows(sensor, frame);
    ASSERT_EQ(rows.size(), 3u * 3 * 864);
    EXPECT_EQ(At(rows, 864, 0, 19), 0);   // element 38: backing
    EXPECT_EQ(At(rows, 864, 0, 20), 40);  // element 40: sheet
    EXPECT_EQ(At(rows, 864, 0, 5), 0);
    EXPECT_EQ(At(rows, 864, 0, 25), 239 * 40 / 255);  // element 50: weak
}

}  // namespace
}  // namespace tolmarix
