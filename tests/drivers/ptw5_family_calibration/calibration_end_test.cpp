// How a calibration run ends, one row per model, direction and eject: a given direction moves
// the sheet still there (wValue of request 0x72 by the eject), none leaves it. Each model's own
// ending beside it: the PTW5 prepares the paper first (0xC2, 30 ms) and answers 16 for a sheet
// gone after the last trial began; the A6 reads the status five times and pauses 500 ms before
// its closing requests.
#include <algorithm>
#include <string>

#include "support/print_fields.h"
#include "tests/drivers/ptw5_family_calibration/calibration_models_fixture.h"

namespace tolmarix::testing {
namespace {

struct CalibrationEnd {
    const CalibrationModel* model;
    uint32_t direction;
    uint32_t eject;
    bool sheet_at_end;
    int sheet_move;  // wValue of request 0x72, or -1 for none
};

void PrintTo(const CalibrationEnd& c, std::ostream* os) {
    PrintFields(os, "model", c.model->name, "direction", c.direction, "eject", c.eject,
                "sheet_at_end", c.sheet_at_end, "sheet_move", c.sheet_move);
}

using CalibrationEndTest = EachCalibrationModel<CalibrationEnd>;

TEST_P(CalibrationEndTest, AGivenDirectionMovesTheSheetStillThere) {
    const CalibrationEnd& c = GetParam();
    const bool a6 = &model() == &kA6Calibration;
    auto& fw = Ready();
    fw.sensors[0].white_at_gain0 = 400;
    if (a6) {
        // Status reads: the sheet at the start, before the search, two trials, the closing one.
        fw.before_status_read = [&](int n) {
            if (n == 4 && !c.sheet_at_end) fw.state.status = 0x3;
        };
    } else {
        fw.before_calibration_scan = [&](int n) {
            if (n == 1 && !c.sheet_at_end) fw.state.status = 0x3;  // gone after the last trial began
        };
    }
    // The front alone: the PTW5's side bit 1, the A6's mode 0.
    const int status = model().calibrate(a6 ? 0 : 1, c.direction, c.eject);
    const auto seen = Seen();
    const auto moves = RequestsOf(0x72, false);
    if (c.sheet_move < 0) {
        EXPECT_TRUE(moves.empty());
    } else {
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].value, c.sheet_move);
        if (a6) {
            EXPECT_EQ(moves[0].index, 0);
        }
    }
    if (a6) {
        EXPECT_EQ(status, TOLMARIX_OK);
        EXPECT_EQ(fw.status_reads, 5);
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[seen.size() - 3], Pause(500));
    } else {
        const auto at = std::find(seen.begin(), seen.end(), Out(0xC2));
        EXPECT_EQ(at != seen.end(), c.direction != kNoDirection);
        if (c.direction != kNoDirection) {
            ASSERT_NE(at, seen.end());
            ASSERT_NE(at + 1, seen.end());
            EXPECT_EQ(*(at + 1), Pause(30));
        }
        EXPECT_EQ(status, c.sheet_at_end ? TOLMARIX_OK : 16);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ptw5, CalibrationEndTest,
    ::testing::Values(CalibrationEnd{&kPtw5Calibration, kNoDirection, 1, true, -1},
                      CalibrationEnd{&kPtw5Calibration, kNoDirection, 0, true, -1},
                      CalibrationEnd{&kPtw5Calibration, 1, 1, true, 0},
                      CalibrationEnd{&kPtw5Calibration, 1, 0, true, 1},
                      CalibrationEnd{&kPtw5Calibration, 0, 1, false, -1}));

INSTANTIATE_TEST_SUITE_P(
    A6, CalibrationEndTest,
    ::testing::Values(CalibrationEnd{&kA6Calibration, kNoDirection, 1, true, -1},
                      CalibrationEnd{&kA6Calibration, 1, 1, true, 0},
                      CalibrationEnd{&kA6Calibration, 0, 0, true, 1},
                      CalibrationEnd{&kA6Calibration, 1, 1, false, -1}));

}  // namespace
}  // namespace tolmarix::testing
