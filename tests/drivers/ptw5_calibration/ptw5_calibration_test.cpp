// The PTW5's calibration through VQ_CalibrationNew and VQ_Calibration on the simulated scanner:
// what the device receives, the ADC values it ends with, and each way a run fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/print_fields.h"
#include "tests/drivers/ptw5_calibration/calibration_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using G = std::vector<uint8_t>;

constexpr uint32_t kNone = 0xFFFFFFFF;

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
    EXPECT_EQ(driver().calibration_edges.side[0].start, 102);
    EXPECT_EQ(driver().calibration_edges.side[0].end, 761);
    const auto seen = Seen();
    const std::string mark = In(0x85, 2, 0xAAAA, 0x5555);
    ASSERT_GE(seen.size(), 4u);
    // Speed and hold delay, the sheet, depth and lines, the saved group, mode 0's table, the
    // status; each trial: sheet, trial write, calibration scan; then the values stored.
    std::vector<std::string> codes;
    for (const auto& s : seen) codes.push_back(s.substr(0, s.find(" v ") == std::string::npos ? s.size() : s.find(" v ")));
    EXPECT_THAT(codes,
                ElementsAre("IN 52 len 16", "OUT 65", "OUT BD", "IN 51 len 4", "IN 56 len 1",
                            "OUT 63", "IN 55 len 2", "OUT 62", "IN 52 len 16", "OUT B5",
                            "IN 52 len 16", "OUT 65", "OUT 71", "SLEEP 100", "IN 51 len 4",
                            "IN 51 len 4", "OUT 60", "IN 85 len 2", "IN 51 len 4", "OUT 60",
                            "IN 85 len 2", "IN 51 len 4", "OUT 60", "OUT 71", "SLEEP 300",
                            "IN 51 len 4", "OUT 62", "OUT 63"));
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
    EXPECT_EQ(fw.calibration_scans, 21 + 128);
}

struct EndCase {
    uint32_t direction;
    uint32_t eject;
    bool sheet_at_end;
    int sheet_move;  // wValue of request 0x72, or -1 for none
};

void PrintTo(const EndCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "direction", c.direction, "eject", c.eject,
                                   "sheet_at_end", c.sheet_at_end, "sheet_move", c.sheet_move);
}

class Ptw5CalibrationEndTest : public Ptw5CalibrationTest,
                               public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ptw5CalibrationEndTest, AGivenDirectionPreparesThePaperAndMovesTheSheetStillThere) {
    auto& fw = Ready();
    fw.sensors[0].white_at_gain0 = 400;
    const EndCase c = GetParam();
    fw.before_calibration_scan = [&](int n) {
        if (n == 1 && !c.sheet_at_end) fw.state.status = 0x3;  // gone after the last trial began
    };
    const int status = VQ_CalibrationNew(1, c.direction, c.eject);
    const auto seen = Seen();
    const bool prepared = std::find(seen.begin(), seen.end(), Out(0xC2)) != seen.end();
    EXPECT_EQ(prepared, c.direction != kNone);
    if (c.direction != kNone) {
        const auto at = std::find(seen.begin(), seen.end(), Out(0xC2));
        ASSERT_NE(at + 1, seen.end());
        EXPECT_EQ(*(at + 1), Pause(30));
    }
    const auto moves = RequestsOf(0x72, false);
    if (c.sheet_move < 0) {
        EXPECT_TRUE(moves.empty());
    } else {
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].value, c.sheet_move);
    }
    EXPECT_EQ(status, c.sheet_at_end ? TOLMARIX_OK : 16);
}

INSTANTIATE_TEST_SUITE_P(Directions, Ptw5CalibrationEndTest,
                         ::testing::Values(EndCase{kNone, 1, true, -1}, EndCase{kNone, 0, true, -1},
                                           EndCase{1, 1, true, 0}, EndCase{1, 0, true, 1},
                                           EndCase{0, 1, false, -1}));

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
    EXPECT_EQ(Count(0x56, true), 0);
    EXPECT_EQ(Count(0x60, false), 0);
    EXPECT_EQ(fw.calibration_scans, 0);
}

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
    EXPECT_EQ(fw.calibration_scans, 64);
    EXPECT_EQ(Count(0x60, false) + Count(0x61, false), 0);
    EXPECT_EQ(Group(0), Factory(0));
    EXPECT_EQ(Count(0x72, false), 0);
}

}  // namespace
}  // namespace tolmarix::testing
