// The simulated RK220's calibration scans: a sensor model monotonic in gain and offset, and the
// stream it sends for each side mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "sim/scan/calibration_stream.h"
#include "sim/scan/sensor_response.h"

namespace tolmarix {
namespace {

using sim::CalibrationSide;
using sim::CalibrationStream;
using sim::SensorLevel;
using sim::SensorResponse;

// The offsets in the order a calibration tries them: 255 down to 128, then 0 up to 127.
std::vector<uint8_t> SearchOrder() {
    // Offsets above 128 lower the level by their distance from 128, so 255 means -127 and 133
    // means -5. The list therefore climbs from the strongest lowering to the strongest raising. It
    // has 256 entries, and 128 and 0 both mean no shift.
    std::vector<uint8_t> order;
    for (int o = 255; o >= 128; --o) order.push_back(static_cast<uint8_t>(o));
    for (int o = 0; o <= 127; ++o) order.push_back(static_cast<uint8_t>(o));
    return order;
}

TEST(SensorResponse, NeverDarkensWithAHigherGainOrTheNextOffsetOfTheSearch) {
    // The three numbers are the level of white at gain 0, the rise for each gain step and the rise
    // for each offset step. With {-900, 60, 1} white gets to 0 only at gain 15 (-900 + 60 × 15),
    // so clipping at both ends is covered too.
    const SensorResponse sensors[] = {{}, {-900, 60, 1}, {100, 2, 3}};
    for (const SensorResponse& s : sensors)
        for (int pixel : {0, 10, 128, 255}) {
            const auto p = static_cast<uint8_t>(pixel);
            for (int g = 0; g < 68; ++g)
                EXPECT_LE(SensorLevel(s, p, static_cast<uint8_t>(g), 0),
                          SensorLevel(s, p, static_cast<uint8_t>(g + 1), 0));
            const std::vector<uint8_t> order = SearchOrder();
            for (size_t i = 1; i < order.size(); ++i)
                EXPECT_LE(SensorLevel(s, p, 20, order[i - 1]), SensorLevel(s, p, 20, order[i]));
        }
}

TEST(SensorResponse, ScalesTheSheetByTheGainAndShiftsItByTheSignedOffset) {
    const SensorResponse s{155, 5, 1};
    // White gives 155 + 5 × 19 = 250, and one more gain step reaches 255.
    EXPECT_EQ(SensorLevel(s, 255, 19, 0), 250);
    EXPECT_EQ(SensorLevel(s, 255, 20, 0), 255);
    EXPECT_EQ(SensorLevel(s, 255, 40, 0), 255);  // clipped
    EXPECT_EQ(SensorLevel(s, 255, 20, 133), 250);
    EXPECT_EQ(SensorLevel(s, 255, 0, 10), 165);
    EXPECT_EQ(SensorLevel(s, 0, 63, 0), 0);  // the dark backing
    // The offset is added after the pixel has scaled the level, so it lifts even a black pixel,
    // which gain alone leaves at 0.
    EXPECT_EQ(SensorLevel(s, 0, 63, 5), 5);
    // At gain 20 white is 255, so pixel 51 gives 51 × 255 / 255 = 51.
    EXPECT_EQ(SensorLevel(s, 51, 20, 0), 51);
}

struct StreamCase {
    unsigned mode;
    uint16_t dpi;
    size_t bytes;
};

TEST(CalibrationStream, SendsOneBlockOfTheFrontOrOfBothSides) {
    const auto sheet = sim::CalibrationSheet(100, 1600);
    // A stream is 2 leading bytes plus 32 rows for each side sent. Mode 0 sends one side, modes 1
    // and 2 send two, and mode 3 sends nothing. A row has 1728 pixels at 200 and 158 dpi and 864
    // at 100, so mode 0 at 200 gives 2 + 32 × 1728 = 55298.
    const StreamCase cases[] = {{0, 200, 2 + 32 * 1728},
                                {1, 200, 2 + 64 * 1728},
                                {2, 158, 2 + 64 * 1728},
                                {0, 100, 2 + 32 * 864},
                                {2, 100, 2 + 64 * 864},
                                {3, 200, 0}};
    for (const StreamCase& c : cases) {
        const std::vector<uint8_t> stream =
            CalibrationStream(sheet.get(), c.mode, c.dpi, {}, sim::StreamShape{});
        EXPECT_EQ(stream.size(), c.bytes) << "mode " << c.mode << " at " << c.dpi;
        if (!stream.empty()) {
            EXPECT_EQ(stream[0], 1);
        }
    }
}

TEST(CalibrationStream, ShowsEachSideWithItsOwnGainAndTheBackingBesideTheSheet) {
    const auto sheet = sim::CalibrationSheet(100, 1600);
    // The sides differ only in gain: white is 155 + 5 × 20 = 255 on the front and 155 + 5 × 10 =
    // 205 on the back.
    const std::array<CalibrationSide, 2> sides{CalibrationSide{{155, 5, 1}, 20, 0},
                                               CalibrationSide{{155, 5, 1}, 10, 0}};
    const std::vector<uint8_t> stream = CalibrationStream(sheet.get(), 2, 200, sides, {});
    // The back's rows follow all 32 rows of the front.
    const size_t back = 2 + 32 * 1728;
    // The sheet covers columns 100 to 1600 with both ends included, so the columns just outside
    // read 0.
    EXPECT_EQ(stream[2 + 99], 0);
    EXPECT_EQ(stream[2 + 100], 255);
    EXPECT_EQ(stream[2 + 1600], 255);
    EXPECT_EQ(stream[2 + 1601], 0);
    EXPECT_EQ(stream[back + 31 * 1728 + 800], 205);

    // The count starts after the 2 leading bytes, since the first of them is 1 even without a
    // sheet.
    const std::vector<uint8_t> no_sheet = CalibrationStream(nullptr, 2, 200, sides, {});
    EXPECT_EQ(std::count(no_sheet.begin() + 2, no_sheet.end(), 0),
              static_cast<std::ptrdiff_t>(no_sheet.size() - 2));
}

}  // namespace
}  // namespace tolmarix
