// Failures once a calibration has begun, one row per model and way: the answer, the scans made,
// the saved groups written back and stored, the line number and depth put back; and what each
// model checks beside that (the A6: side 1 untouched in mode 0, the thresholds, no save; the
// PTW5: the driver no longer calibrating).
#include <string>
#include <vector>

#include "drivers/a6/a6_state.h"
#include "drivers/ptw5/ptw5_state.h"
#include "tests/drivers/ptw5_family_calibration/calibration_models_fixture.h"

namespace tolmarix::testing {
namespace {

using G = std::vector<uint8_t>;

// Fills the thresholds column of the PTW5 rows; the test reads that column only for the A6.
constexpr int kUnchecked = -1;

struct CalibrationFailure {
    const CalibrationModel* model;
    const char* name;
    uint32_t selection;  // the PTW5's sides, the A6's mode
    // 4 when a request or read fails, 13 when no gain is found, 14 when no offset is found, 16
    // when the sheet is gone or not ready.
    int status;
    // Shows how far the run came before it failed, as each trial makes one scan.
    int scans;
    int thresholds_written;  // the A6's thresholds are 170 and 170 afterwards (0, 1)
    void (*arrange)(FamilyCalibrationTest&, sim::Ptw5Scanner&);
};

void PrintTo(const CalibrationFailure& c, std::ostream* os) { *os << c.model->name << c.name; }

using CalibrationFailureTest = EachCalibrationModel<CalibrationFailure>;

// The line number, and the depth where the model names one, are set to known values before the
// run, so the checks afterwards can tell restored settings from the ones the trials used.
TEST_P(CalibrationFailureTest, RestoresTheGroupsAndTheImageSettings) {
    const CalibrationFailure& c = GetParam();
    auto& fw = Ready();
    if (model().sides != nullptr) fw.calibration_sides = model().sides(c.selection);
    ASSERT_EQ(VQ_SetLineNumber(700), TOLMARIX_OK);
    if (model().depth_before != 0) {
        ASSERT_EQ(VQ_SetPixelDataSize(model().depth_before), TOLMARIX_OK);
    }
    bus.clear_transcript();
    // Arranged after Ready(), which sets its own sheet and a ready status and would overwrite what
    // a row changes here.
    c.arrange(*this, fw);
    EXPECT_EQ(model().calibrate(c.selection, kNoDirection, 1), c.status);
    EXPECT_EQ(fw.calibration_scans, c.scans);
    // Also holds for rows that stop before the first trial: a side whose group was never written
    // skips the last-write check, but its current and stored groups are still compared.
    ExpectFactoryGroupsBack();
    EXPECT_EQ(device().line_number, 700);
    if (model().depth_after != 0) {
        EXPECT_EQ(device().pixel_size, model().depth_after);
    }
    if (&model() == &kA6Calibration) {
        EXPECT_TRUE(c.selection != 0 || Count(0x61, false) == 0);  // mode 0 leaves side 1 alone
        EXPECT_EQ(Thresholds(), c.thresholds_written == 1 ? G({170, 170}) : FactoryThresholds());
        EXPECT_EQ(device().calibration_saves, 0);
    } else {
        EXPECT_FALSE(ptw5::g_ptw5.calibrating);
    }
}

// Names need to be unique only within one suite, so both models can have a NoTransferArrives; the
// prefixes Ptw5 and A6 keep them apart.
std::string CaseName(const ::testing::TestParamInfo<CalibrationFailure>& info) {
    return info.param.name;
}

const CalibrationModel* const kPtw5 = &kPtw5Calibration;
const CalibrationModel* const kA6 = &kA6Calibration;

// A grey stripe across the front, columns 300 to 319.
void GreyStripe(sim::Ptw5Scanner& fw, uint8_t level) {
    // The stripe lies inside the sheet, so the edges are still found. With the PTW5's edges 102
    // and 761, 659 columns count; 20 grey ones leave 639 white, about 97 %, too few for either
    // model's white test.
    auto sheet = sim::CalibrationSheet(100, 763);
    for (int y = 0; y < sheet->front.height; ++y)
        for (int x = 300; x < 320; ++x) sheet->front.at(x, y) = level;
    fw.sheet = sheet;
}

// Scan counts follow from the order within a trial: sheet test, group write, scan. A failing fifth
// write leaves 4 scans and a failing seventh scan request 6. A sheet taken out just before the
// 30th scan still lets that scan happen, and the next sheet test ends the run at 30.
INSTANTIATE_TEST_SUITE_P(
    Ptw5, CalibrationFailureTest,
    ::testing::Values(
        CalibrationFailure{kPtw5, "NoSheetEdgeIsNoGain", 1, 13, 64, kUnchecked,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) {
                               // Edges need a value above 10, so a sheet at exactly 10 fails at
                               // each of the 64 gains.
                               fw.sheet = sim::CalibrationSheet(100, 763, 10);
                               fw.sensors[0] = {255, 0, 1};  // level 10: nothing above 10 on row 5
                           }},
        CalibrationFailure{kPtw5, "AGreyStripeIsNoOffset", 3, 14, 21 + 128 + 128, kUnchecked,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) { GreyStripe(fw, 40); }},
        CalibrationFailure{kPtw5, "TheSheetGoneMidSearch", 3, 16, 30, kUnchecked,
                           TakeSheetMidSearch},
        CalibrationFailure{kPtw5, "NotReadyBeforeTheSearch", 3, 16, 0, kUnchecked,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) {
                               fw.state.status = 0x2;
                           }},
        CalibrationFailure{kPtw5, "ATrialWriteFails", 3, 4, 4, kUnchecked, FailTrialWrite},
        CalibrationFailure{kPtw5, "ACalibrationScanRequestFails", 1, 4, 6, kUnchecked,
                           FailCalibrationScanRequest},
        CalibrationFailure{kPtw5, "NoTransferArrives", 1, 4, 1, kUnchecked, FailEveryRead},
        CalibrationFailure{kPtw5, "ReadingTheSavedBackGroupFails", 3, 4, 0, kUnchecked,
                           FailSavedGroupRead}),
    CaseName);

// The thresholds column is 0 in the rows that end before the first scan and 1 in the others: once
// written, the A6's thresholds stay at 170 after a failure, while the groups go back.
INSTANTIATE_TEST_SUITE_P(
    A6, CalibrationFailureTest,
    ::testing::Values(
        CalibrationFailure{kA6, "ReadingASavedGroupFails", 2, 4, 0, 0, FailSavedGroupRead},
        CalibrationFailure{kA6, "TheSheetGoneBeforeTheSearch", 2, 16, 0, 0,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) {
                               fw.before_status_read = [&fw](int n) {
                                   // Status reads are counted from 0, so the sheet test at the
                                   // start still passes and the read before the search is the one
                                   // that finds no sheet.
                                   if (n == 1) fw.state.status = 0x3;
                               };
                           }},
        CalibrationFailure{kA6, "NoSheetEdgeIsNoGain", 2, 13, 64, 1,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) {
                               fw.sheet = sim::CalibrationSheet(100, 763, 10);
                               // Both sensors are replaced because mode 2 calibrates both sides.
                               fw.sensors = {{{255, 0, 1}, {255, 0, 1}}};  // nothing above 10
                           }},
        CalibrationFailure{kA6, "AStripeThatNeedsOffset127IsNoOffset", 0, 14, 21 + 128 + 127, 1,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) {
                               GreyStripe(fw, 121);
                           }},
        CalibrationFailure{kA6, "TheSheetGoneMidSearch", 2, 16, 30, 1, TakeSheetMidSearch},
        CalibrationFailure{kA6, "ATrialWriteFails", 2, 4, 4, 1, FailTrialWrite},
        CalibrationFailure{kA6, "ACalibrationScanRequestFails", 0, 4, 6, 1,
                           FailCalibrationScanRequest},
        CalibrationFailure{kA6, "ABandWithoutEndStatusThenAFailedRead", 0, 4, 1, 1,
                           [](FamilyCalibrationTest&, sim::Ptw5Scanner& fw) {
                               fw.shape.marks_end = false;
                           }},
        CalibrationFailure{kA6, "NoTransferArrives", 2, 4, 1, 1, FailEveryRead}),
    CaseName);

}  // namespace
}  // namespace tolmarix::testing
