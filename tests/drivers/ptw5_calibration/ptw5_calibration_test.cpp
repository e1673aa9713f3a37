// The PTW5's calibration through VQ_CalibrationNew and VQ_Calibration on the simulated scanner:
// what the device receives, the ADC values it ends with, and each way a run fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/drivers/ptw5_calibration/calibration_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using G = std::vector<uint8_t>;

// As the direction argument this asks for no sheet move, so a run given it sends neither the paper
// request 0xC2 nor the move request 0x72.
constexpr uint32_t kNone = 0xFFFFFFFF;

// The bright sensor passes the first trial of each search, gain 0 and then offset 255, so two
// scans are enough and the whole request order can be written out. Each further trial would add
// another sheet test, group write and scan.
TEST_F(Ptw5CalibrationTest, AWhiteSheetFromTheFirstTrialsGivesGain0AndOffset255InTwoScans) {
    auto& fw = Ready();
    fw.sensors[0].white_at_gain0 = 400;
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_CalibrationNew(1, kNone, 1), TOLMARIX_OK);
    EXPECT_EQ(fw.calibration_scans, 2);
    EXPECT_EQ(Group(0), G({0, 255, 0, 120}));
    EXPECT_EQ(StoredGroup(0), G({0, 255, 0, 120}));
    EXPECT_EQ(Group(1), Factory(1));
    EXPECT_EQ(device().line_number, 500);
    EXPECT_EQ(device().pixel_size, 0);
    EXPECT_FALSE(driver().calibrating);
    // The sheet covers columns 100 to 763 and the PTW5 takes its edges two columns inside it: 100
    // + 2 and 763 - 2.
    EXPECT_EQ(driver().calibration_edges.side[0].start, 102);
    EXPECT_EQ(driver().calibration_edges.side[0].end, 761);
    const auto seen = Seen();
    const std::string mark = In(0x85, 2, 0xAAAA, 0x5555);
    ASSERT_GE(seen.size(), 4u);
    // Speed and hold delay, the sheet, depth and lines, the saved group, mode 0's table, the
    // status; each trial: sheet, trial write, calibration scan; then the values stored.
    std::vector<std::string> codes;
    // Cuts each entry before its values, so the order is compared without fixing values that
    // differ between trials. A pause has no " v " and stays whole.
    for (const auto& s : seen) codes.push_back(s.substr(0, s.find(" v ") == std::string::npos ? s.size() : s.find(" v ")));
    EXPECT_THAT(codes,
                ElementsAre("IN 52 len 16", "OUT 65", "OUT BD", "IN 51 len 4", "IN 56 len 1",
                            "OUT 63", "IN 55 len 2", "OUT 62", "IN 52 len 16", "OUT B5",
                            "IN 52 len 16", "OUT 65", "OUT 71", "SLEEP 100", "IN 51 len 4",
                            "IN 51 len 4", "OUT 60", "IN 85 len 2", "IN 51 len 4", "OUT 60",
                            "IN 85 len 2", "IN 51 len 4", "OUT 60", "OUT 71", "SLEEP 300",
                            "IN 51 len 4", "OUT 62", "OUT 63"));
    // The trials run at 32 lines, and the last write of the line number puts the caller's 500
    // back.
    EXPECT_THAT(RequestsOf(0x62, false).back().value, 500);
    EXPECT_EQ(RequestsOf(0x62, false).front().value, 32);
    EXPECT_EQ(Count(0x72, false), 0);  // no direction: the sheet stays
}

TEST_F(Ptw5CalibrationTest, OneSideCalibratesOnlyThatSideAndLeavesTheOtherAsItWas) {
    auto& fw = Ready();
    EXPECT_EQ(VQ_CalibrationNew(2, kNone, 1), TOLMARIX_OK);
    EXPECT_EQ(Group(1), G({20, 128, 0, 120}));
    EXPECT_EQ(Group(0), Factory(0));
    EXPECT_EQ(Count(0x60, false), 0);
    // Gains 0 to 20 take 21 scans, then offsets 255 down to 128 take 128.
    EXPECT_EQ(fw.calibration_scans, 21 + 128);
}

TEST_F(Ptw5CalibrationTest, TheDirectionIsSetBeforeThePaperIsPrepared) {
    auto& fw = Ready();
    fw.sensors[0].white_at_gain0 = 400;
    EXPECT_EQ(VQ_CalibrationNew(1, 1, 1), TOLMARIX_OK);
    const auto seen = Seen();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].substr(0, 5), "IN 52");
    EXPECT_EQ(seen[1].substr(0, 6), "OUT 65");
    EXPECT_EQ(seen[2], Out(0xC2));
    EXPECT_EQ(device().current.adc[14], 1);  // motor direction
}

TEST_F(Ptw5CalibrationTest, NothingIsSentWhileOffOrWhileTheMotorRuns) {
    Ready();
    g_motorRunning = 1;
    EXPECT_EQ(VQ_CalibrationNew(1, 1, 1), TOLMARIX_MOTOR_RUNNING);
    // The flag is a global and has to be cleared, or the next answer could not be put down to the
    // scanner being off.
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_CalibrationNew(1, 1, 1), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(bus.requests().empty());
}

TEST_F(Ptw5CalibrationTest, WithoutASheetAtTheStartNothingIsChangedOrScanned) {
    auto& fw = Ready();
    fw.state.status = 0x3;
    EXPECT_EQ(VQ_CalibrationNew(3, kNone, 1), 16);
    // 0x56, the depth read, is the first request after the sheet test, so a count of 0 shows that
    // the run ended before it touched depth or lines.
    EXPECT_EQ(Count(0x56, true), 0);
    EXPECT_EQ(Count(0x60, false), 0);
    EXPECT_EQ(fw.calibration_scans, 0);
}

// A failed status read at the start answers 16, like a missing sheet, whereas a failed trial write
// or scan request answers 4.
TEST_F(Ptw5CalibrationTest, AnUnreadableFirstSheetTestCountsAsNoSheet) {
    auto& fw = Ready();
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_CalibrationNew(1, kNone, 1), 16);
    EXPECT_EQ(Count(0x56, true), 0);
    EXPECT_EQ(fw.calibration_scans, 0);
}

TEST_F(Ptw5CalibrationTest, VQ_CalibrationMakesTheGainTrialsWithoutTestsAndChangesNoGroup) {
    auto& fw = Ready();
    EXPECT_EQ(VQ_Calibration(0), 13);
    // The gain search runs through all its 64 trials and ends in 13, the answer for no gain found.
    EXPECT_EQ(fw.calibration_scans, 64);
    EXPECT_EQ(Count(0x60, false) + Count(0x61, false), 0);
    EXPECT_EQ(Group(0), Factory(0));
    EXPECT_EQ(Count(0x72, false), 0);
}

}  // namespace
}  // namespace tolmarix::testing
