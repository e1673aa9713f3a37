// The RK220's infrared sensitivity requests and the infrared sensor calibration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drivers/rk220/rk220_fixture.h"
#include "sim/rk220/rk220_scanner.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;
using testing::Pause;

// Checks how the sensitivity calls cut their arguments down to request fields, and which request's
// failure reaches the caller. The calibration tests add a preparation that starts the motor,
// pauses and reads the status. The calibration requests go out only if that status shows a sheet.
// Simulated sheets with a chosen travel time and sensor bits decide the outcome, and none of the
// calls needs the scanner switched on.
class Rk220Sensitivity : public testing::Rk220Test {};

TEST_F(Rk220Sensitivity, UseSensitivitySendsTheLowByteTwiceAndTheSecondDecides) {
    auto& fw = OpenRk220();
    // Only the low byte of 0x1FF is sent, so both requests carry 0xFF.
    EXPECT_EQ(VQ_UseSensitivity(0x1FF), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC6, 0xFF), Out(0xC7, 0xFF)));
    EXPECT_EQ(fw.state.use_sensitivity, 0xFF);
    EXPECT_EQ(fw.state.sensitivity, 0xFF);

    // A failed 0xC6 is passed over: 0xC7 is still sent and its result is the answer.
    FailNth(0xC6, false, 1);
    EXPECT_EQ(VQ_UseSensitivity(3), TOLMARIX_OK);
    FailNth(0xC7, false, 1);
    EXPECT_EQ(VQ_UseSensitivity(3), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Sensitivity, SetSensitivitySendsTheLowByte) {
    auto& fw = OpenRk220();
    EXPECT_EQ(VQ_SetSensitivity(0x12345), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC7, 0x45)));
    EXPECT_EQ(fw.state.sensitivity, 0x45);
    FailNth(0xC7, false, 1);
    EXPECT_EQ(VQ_SetSensitivity(1), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Sensitivity, UserSensitivityPutsTheThirdArgumentAboveTheSecond) {
    // Side 0 uses 0xC8 and any other value 0xCA; 200 shows that the side is not compared with 1.
    struct {
        uint8_t side;
        uint8_t request;
    } cases[] = {{0, 0xC8}, {1, 0xCA}, {200, 0xCA}};
    auto& fw = OpenRk220();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        bus.clear_transcript();
        // The first argument's low byte, 0xA5, becomes the high byte of value. The low nibbles of
        // 0x2C and 0x13 make 0xC3 below it, and 0x7FF is cut to its low ten bits, 0x3FF.
        EXPECT_EQ(VQ_SetUserSensitivity(0x1A5, 0x13, 0x2C, 0x7FF, c.side), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(c.request, 0xA5C3, 0x3FF)));
    }
    EXPECT_EQ(fw.state.user_sensitivity.size(), 3u);
    FailNth(0xCA, false, 1);
    EXPECT_EQ(VQ_SetUserSensitivity(1, 2, 3, 4, 1), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Sensitivity, UserSensitivityTableArrivesAsThirtyBigEndianWords) {
    auto& fw = OpenRk220();
    std::array<uint16_t, 30> table{};
    // The first word has two different bytes, so a wrong byte order would give 513 and not 258.
    // From i = 15 the sum passes 16 bits and the cast wraps it, to 257 for that word.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint16_t>(0x0102 + 0x1111 * i);
    fw.rk220.user_sensitivity_tables[0x1234] = table;
    // One word more than the table holds, as a guard against writing past the thirtieth.
    std::array<uint32_t, 31> words{};
    words.fill(0xDEADBEEF);
    EXPECT_EQ(VQ_GetUserSensitivity(0x1234, words.data()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xC8, 60, 0x1234)));
    EXPECT_EQ(words[0], 258u);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(words[i], table[i]) << i;
    EXPECT_EQ(words[30], 0xDEADBEEFu);  // exactly thirty words

    // Filled again so that the values from the successful read can't hide a write made by the
    // failing one.
    words.fill(0xDEADBEEF);
    FailNth(0xC8, true, 1);
    EXPECT_EQ(VQ_GetUserSensitivity(0x1234, words.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(words[0], 0xDEADBEEFu);  // untouched after a failure
}

TEST_F(Rk220Sensitivity, CalibrationWithoutPreparationSendsOnlyItsThreeRequests) {
    auto& fw = OpenRk220();
    // 0xC9 takes the low 16 bits, 0x2345, while 0xC6 and 0xC7 take the low byte, 0x45. A second
    // argument of 0 skips the preparation.
    EXPECT_EQ(VQ_IRSensorCalibration(0x12345, 0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC9, 0x2345, 0), Out(0xC6, 0x45), Out(0xC7, 0x45)));
    ASSERT_EQ(fw.state.ir_calibrations.size(), 1u);
    EXPECT_EQ(fw.state.ir_calibrations[0].value, 0x2345);
}

TEST_F(Rk220Sensitivity, CalibrationAnswerFollowsOnlyTheLastRequest) {
    OpenRk220();
    // Both earlier requests fail, yet the sequence runs on to 0xC7 and reports its success.
    FailNth(0xC9, false, 1);
    FailNth(0xC6, false, 1);
    EXPECT_EQ(VQ_IRSensorCalibration(5, 0), TOLMARIX_OK);
    FailNth(0xC7, false, 1);
    EXPECT_EQ(VQ_IRSensorCalibration(5, 0), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Sensitivity, PreparedCalibrationWithoutASheetStopsAfterTheSensorTest) {
    auto& fw = OpenRk220();
    EXPECT_EQ(VQ_IRSensorCalibration(7, 1), TOLMARIX_DEVICE_ERROR);
    // The status read 0x51 comes after the pause and finds no sheet, so 0xC9, 0xC6 and 0xC7 are
    // not sent.
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 0x0D48, 0xFF01), Out(0xC2, 128),
                                    Pause(100), In(0x51, 4)));
    EXPECT_EQ(fw.motor_dir(), 1);  // the direction stays at 1
    EXPECT_TRUE(fw.state.ir_calibrations.empty());
}

TEST_F(Rk220Sensitivity, PreparedCalibrationDrawsTheSheetToTheSensorsAndCalibrates) {
    auto& fw = OpenRk220();
    // 80 ms is shorter than the 100 ms pause, so the sheet has arrived when the status is read.
    fw.feed_sheet_on_prepare({.travel_ms = 80});
    // Any nonzero second argument asks for the preparation, and its low 16 bits also go out as the
    // index of 0xC9: 0x10002 gives 0x0002.
    EXPECT_EQ(VQ_IRSensorCalibration(0x40, 0x10002), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 0x0D48, 0xFF01), Out(0xC2, 128),
                                    Pause(100), In(0x51, 4), Out(0xC9, 0x40, 0x0002),
                                    Out(0xC6, 0x40), Out(0xC7, 0x40)));
    EXPECT_EQ(fw.state.sensitivity, 0x40);
}

TEST_F(Rk220Sensitivity, PreparedCalibrationCountsEitherSensorGroup) {
    // Bits 4 and 8 belong to one group, bits 15 and 19 to the other. The check after the loop sets
    // bits 9 to 14, which lie between them.
    const uint32_t groups[] = {0x010, 0x100, 0x08000, 0x80000};
    for (uint32_t bits : groups) {
        SCOPED_TRACE(bits);
        auto& fw = OpenRk220();
        fw.feed_sheet_on_prepare({.travel_ms = 0, .sensor_bits = bits});
        EXPECT_EQ(VQ_IRSensorCalibration(1, 1), TOLMARIX_OK);
    }
    // Bits outside both groups are no sheet.
    auto& fw = OpenRk220();
    fw.feed_sheet_on_prepare({.travel_ms = 0, .sensor_bits = 0x7E00});
    EXPECT_EQ(VQ_IRSensorCalibration(1, 1), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Sensitivity, PreparedCalibrationTestsTheSensorsOnlyAfterThePause) {
    // A sheet that needs longer than the pause is not there yet.
    auto& fw = OpenRk220();
    fw.feed_sheet_on_prepare({.travel_ms = 150});
    EXPECT_EQ(VQ_IRSensorCalibration(1, 1), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Sensitivity, FailedStatusReadCountsAsNoSheet) {
    auto& fw = OpenRk220();
    // The sheet is in place from the start, so the failed status read is the only reason for the
    // refusal.
    fw.feed_sheet_on_prepare({.travel_ms = 0});
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_IRSensorCalibration(1, 1), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(fw.state.ir_calibrations.empty());
}

TEST_F(Rk220Sensitivity, NoneNeedsTheScannerOn) {
    auto& fw = OpenRk220();
    ASSERT_EQ(g_scannerOn, 0);
    std::array<uint32_t, 30> words{};
    // Sets a sensor bit directly, so the prepared calibration finds a sheet without one being fed.
    fw.state.status |= 0x10;
    EXPECT_EQ(VQ_UseSensitivity(1), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetSensitivity(1), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetUserSensitivity(1, 2, 3, 4, 0), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetUserSensitivity(0, words.data()), TOLMARIX_OK);
    EXPECT_EQ(VQ_IRSensorCalibration(1, 1), TOLMARIX_OK);
}

}  // namespace
}  // namespace tolmarix
