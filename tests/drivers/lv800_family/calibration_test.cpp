// The LV800 family's calibration through VQ_Calibration, a row per model, against the simulated
// scanner whose front sensor answers the gain and offset the driver sets (and on the LV800N the
// brightness too): the groups a run converges to, each failure with the saved group written
// back and the line number and pixel size put back, and the refusal without a sheet. Beside the
// tables each model's own: the LV800's whole run, the LV800N's whole run, its final store, its
// reject at the end and its calibration scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drivers/lv800n/lv800n_calibration.h"
#include "drivers/lv800_family/lv800_family_fixture.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

constexpr uint32_t kSheetPresent = 0x2;  // device bit 0 clear: a sheet at the first sensor
constexpr uint16_t kTrialIndex = 180;    // the LV800's trial index: bright 0, contrast 180
const std::vector<uint8_t> kFactoryGroup0 = {0x30, 0x12, 0x80, 0x84};

// What a model's own driver state holds once a calibration is over, beyond the family's.
struct CalibrationModel {
    const char* name;
    const FamilyModel* family;
    void (*expect_own_closed)();
};

const CalibrationModel kLv800Row = {"Lv800", &kLv800Model, [] {}};
// The LV800N keeps the caller's whole line number beside the device's, and a calibration mode.
const CalibrationModel kLv800nRow = {"Lv800n", &kLv800nModel, [] {
                                         EXPECT_EQ(lv800n::g_lv800n.line_number, 200u);
                                         EXPECT_EQ(lv800n::g_lv800n.calibration_mode, 0);
                                     }};

// The LV800's sensor (no brightness): white reaches 255 first at gain `at`, offset 0.
sim::SensorResponse SaturatingAt(int at) { return {255 - 5 * at, 5, 1}; }

// The LV800N's sensors that make the calibration converge where these say. The level of white
// paper is white_at_gain0 + per_gain × gain, shifted by the offset (sign and magnitude, one
// level a step) and by the brightness (one level per `bright_steps` steps).
//
// 1. Gain: with brightness 255 (-127 steps) white reaches 255 first at gain 20 (250 at 19).
//    Offset, at gain 19: 250 - 127 at offset 255, 220 first at 158. Brightness, at gain 19
//    and offset 158: 255 first at 220, which is kept less a twentieth: 209.
const sim::SensorResponse kFirstParts{282, 5, 1, 1};
// 2. Brightness 255 is -31 levels. Gain: 255 first at 5 (215 at 4). Offset, at gain 4: at most
//    215 from 255 down to 128, 220 at 5. Brightness: at most 251 from 255 down to 128, 255 at 16.
const sim::SensorResponse kSecondParts{86, 40, 1, 4};
// 3. White saturates at gain 0 already: the other searches run at gain 0 too (offset 163,
//    brightness 220).
const sim::SensorResponse kSaturatedAtGain0{382, 5, 1, 1};

std::string Lv800Trial(uint8_t gain, uint8_t offset) {
    return Out(0x60, static_cast<uint16_t>(gain << 8 | offset), kTrialIndex);
}
std::string Lv800nTrial(uint8_t gain, uint8_t offset, uint8_t bright) {
    return Out(0x60, static_cast<uint16_t>(gain << 8 | offset),
               static_cast<uint16_t>(bright << 8 | 180));
}

class CalibrationTest : public Lv800FamilyTest {
protected:
    void Use(const CalibrationModel& m) {
        row_ = &m;
        Lv800FamilyTest::Use(*m.family);
    }
    // Opened on the row's firmware word and switched on, 4 bits and 200 lines set, with a white
    // sheet lit from column 40 to 820 in the feeder.
    sim::Lv800Scanner& Ready(const sim::SensorResponse& sensor) {
        auto& s = OpenLv800(model().word);
        EXPECT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetLineNumber(200), TOLMARIX_OK);
        sheet_ = sim::CalibrationSheet(40, 820);
        s.sheet = sheet_;
        s.sensor = sensor;
        s.state.status = kSheetPresent;
        bus.clear_transcript();
        return s;
    }
    // Before calibration scan `scan` (0 the first), the sheet leaves the feeder or gets a
    // dark stripe between its edges.
    void RemoveSheetDuring(int scan) {
        scanner().before_calibration_scan = [this, scan](int n) {
            if (n == scan) scanner().state.status = sim::kSet2NoSheetBits;
        };
    }
    void DarkenDuring(int scan) {
        scanner().before_calibration_scan = [this, scan](int n) {
            if (n != scan) return;
            for (int y = 0; y < sheet_->front.height; ++y)
                for (int x = 400; x < 404; ++x) sheet_->front.at(x, y) = 0;
        };
    }
    std::vector<uint8_t> Group0() {
        const auto& adc = device_state().current.adc;
        return {adc[0], adc[1], adc[2], adc[3]};
    }
    bool Received(const std::string& request) const {
        const auto sent = Sent();
        return std::find(sent.begin(), sent.end(), request) != sent.end();
    }
    // The gains of the groups (request 0x60) the device received, in order.
    std::vector<uint8_t> TrialGains() const {
        std::vector<uint8_t> out;
        for (const auto& r : bus.requests())
            if (!r.in() && r.request == 0x60) out.push_back(static_cast<uint8_t>(r.value >> 8));
        return out;
    }
    // The settings put back (the device's and the driver's), the model's own state closed and
    // the sheet out forward or not.
    void ExpectClosed(bool sheet_out) {
        const Strings sent = Sent();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], Out(0x62, 200));
        EXPECT_EQ(sent.back(), Out(0x63, 1));
        EXPECT_EQ(state().line_number, 200u);
        EXPECT_EQ(state().pixel_format, 1u);
        row_->expect_own_closed();
        EXPECT_EQ(Received(Out(0x72, 0, 0)), sheet_out);
    }

    std::shared_ptr<sim::Sheet> sheet_;

private:
    const CalibrationModel* row_ = &kLv800Row;
};

// A table over the calibration, each case naming its row (`model`) and itself (`name`).
template <class Case>
using CalibrationCase = FamilyRows<CalibrationTest, Case>;

// ---- convergence -----------------------------------------------------------------------------

struct ConvergeCase {
    const CalibrationModel* model;
    const char* name;
    sim::SensorResponse sensor;
    uint8_t passing_gain;   // the gain search's trials run 0 to this
    uint8_t searched_gain;  // the gain of the offset (and brightness) trials
    std::vector<uint8_t> group;
    size_t trials;
    friend void PrintTo(const ConvergeCase& c, std::ostream* os) {
        *os << c.model->name << c.name;
    }
};

using CalibrationConverges = CalibrationCase<ConvergeCase>;

TEST_P(CalibrationConverges, ToTheGroupItsSensorAllows) {
    const ConvergeCase& c = GetParam();
    Ready(c.sensor);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_THAT(Group0(), ElementsAreArray(c.group));
    const std::vector<uint8_t> gains = TrialGains();
    ASSERT_EQ(gains.size(), c.trials + 1);  // and the group stored
    for (size_t i = 0; i <= c.passing_gain; ++i) EXPECT_EQ(gains[i], i);
    for (size_t i = c.passing_gain + 1u; i < c.trials; ++i) EXPECT_EQ(gains[i], c.searched_gain) << i;
    EXPECT_EQ(gains.back(), c.group[0]);
    ExpectClosed(true);
}

INSTANTIATE_TEST_SUITE_P(
    Calibrations, CalibrationConverges,
    ::testing::Values(
        // The LV800 keeps two gain steps more than the first saturating one, and searches the
        // offset at that gain.
        ConvergeCase{&kLv800Row, "SaturatedAt20KeptTwoStepsMore", SaturatingAt(20), 20, 22,
                     {22, 0, 0, 180}, 21 + 1},
        // The LV800N keeps the passing gain and searches the offset and brightness one below.
        ConvergeCase{&kLv800nRow, "BrightnessFromTheFirstPartKeptLessATwentieth", kFirstParts,
                     20, 19, {20, 158, 209, 180}, 21 + 98 + 36},
        ConvergeCase{&kLv800nRow, "OffsetAndBrightnessFromTheSecondParts", kSecondParts, 5, 4,
                     {5, 5, 16, 180}, 6 + 134 + 145},
        ConvergeCase{&kLv800nRow, "GainPassingAt0SearchesAtGain0", kSaturatedAtGain0, 0, 0,
                     {0, 163, 209, 180}, 1 + 93 + 36}),
    RowName<ConvergeCase>);

// ---- failures --------------------------------------------------------------------------------

struct FailureCase {
    const CalibrationModel* model;
    const char* name;
    sim::SensorResponse sensor;
    int remove_during_scan;  // the sheet leaves the feeder during this scan; -1: stays
    int darken_during_scan;  // a dark stripe appears during this scan; -1: none
    uint8_t fail_code;       // 0: no request fails
    bool fail_in;
    int fail_nth;
    int result;
    bool sheet_out;
    friend void PrintTo(const FailureCase& c, std::ostream* os) {
        *os << c.model->name << c.name;
    }
};

using CalibrationFailure = CalibrationCase<FailureCase>;

TEST_P(CalibrationFailure, WritesTheSavedGroupBackAndPutsTheSettingsBack) {
    const FailureCase& c = GetParam();
    Ready(c.sensor);
    if (c.remove_during_scan >= 0) RemoveSheetDuring(c.remove_during_scan);
    if (c.darken_during_scan >= 0) DarkenDuring(c.darken_during_scan);
    if (c.fail_code != 0) FailNth(c.fail_code, c.fail_in, c.fail_nth);
    EXPECT_EQ(VQ_Calibration(0), c.result);
    EXPECT_THAT(Group0(), ElementsAreArray(kFactoryGroup0));
    EXPECT_FALSE(Received(Out(0x76)));
    ExpectClosed(c.sheet_out);
}

// An LV800 case: its sensor saturates at gain `saturates_at`; no dark stripe.
FailureCase Lv800Failure(const char* name, int saturates_at, int remove_during_scan,
                         uint8_t fail_code, bool fail_in, int fail_nth, int result, bool ejected) {
    return {&kLv800Row, name, SaturatingAt(saturates_at), remove_during_scan, -1, fail_code,
            fail_in, fail_nth, result, ejected};
}

// The LV800N's scenario 1 scans gains 0 to 20 (scans 0 to 20), offsets from scan 21 and
// brightness from scan 119; its trials are counted alike from 1.
INSTANTIATE_TEST_SUITE_P(
    Calibrations, CalibrationFailure,
    ::testing::Values(
        Lv800Failure("NoGainSaturates", 100, -1, 0, false, 0, TOLMARIX_CALIBRATION_VALUE, true),
        Lv800Failure("FirstSaturationAt35", 35, -1, 0, false, 0, TOLMARIX_CALIBRATION_VALUE, true),
        Lv800Failure("SheetGoneInTheGainSearch", 20, 5, 0, false, 0, TOLMARIX_DEVICE_ERROR, false),
        Lv800Failure("SheetGoneInTheOffsetSearch", 20, 20, 0, false, 0, TOLMARIX_DEVICE_ERROR,
                     false),
        Lv800Failure("TrialWriteFailsInTheGainSearch", 20, -1, 0x60, false, 3,
                     TOLMARIX_CALIBRATION_SEARCH, true),
        Lv800Failure("ScanStartFailsInTheGainSearch", 20, -1, 0x85, true, 2,
                     TOLMARIX_CALIBRATION_SEARCH, true),
        Lv800Failure("ScanStartFailsInTheOffsetSearch", 20, -1, 0x85, true, 22,
                     TOLMARIX_CALIBRATION_VALUE, true),
        Lv800Failure("SavedValuesUnreadable", 20, -1, 0x52, true, 1, TOLMARIX_DEVICE_ERROR, true),
        FailureCase{&kLv800nRow, "NoGainPasses", {100, 1, 1, 1}, -1, -1, 0, false, 0, 14, true},
        FailureCase{&kLv800nRow, "TheGainPassesOnlyAt62", {72, 5, 1, 1}, -1, -1, 0, false, 0, 14,
                    true},
        FailureCase{&kLv800nRow, "SheetGoneInTheGainSearch", kFirstParts, 5, -1, 0, false, 0, 16,
                    false},
        FailureCase{&kLv800nRow, "SheetGoneInTheOffsetSearch", kFirstParts, 30, -1, 0, false, 0,
                    16, false},
        FailureCase{&kLv800nRow, "SheetGoneInTheBrightnessSearch", kFirstParts, 125, -1, 0, false,
                    0, 16, false},
        FailureCase{&kLv800nRow, "TrialFailsInTheGainSearch", kFirstParts, -1, -1, 0x60, false, 3,
                    13, true},
        FailureCase{&kLv800nRow, "ScanStartFailsInTheGainSearch", kFirstParts, -1, -1, 0x85, true,
                    2, 13, true},
        FailureCase{&kLv800nRow, "TrialFailsInTheOffsetSearch", kFirstParts, -1, -1, 0x60, false,
                    25, 14, true},
        FailureCase{&kLv800nRow, "ScanStartFailsInTheBrightnessSearch", kFirstParts, -1, -1, 0x85,
                    true, 125, 14, true},
        FailureCase{&kLv800nRow, "NoOffsetPasses", {86, 40, 0, 4}, -1, -1, 0, false, 0, 14, true},
        FailureCase{&kLv800nRow, "NoBrightnessPasses", {86, 40, 1, 0}, -1, -1, 0, false, 0, 14,
                    true},
        FailureCase{&kLv800nRow, "AColumnReadsDarkInTheOffsetSearch", kFirstParts, -1, 25, 0,
                    false, 0, 14, true},
        FailureCase{&kLv800nRow, "AColumnReadsDarkInTheBrightnessSearch", kFirstParts, -1, 125, 0,
                    false, 0, 14, true},
        FailureCase{&kLv800nRow, "SavedGroupUnreadable", kFirstParts, -1, -1, 0x52, true, 2, 99,
                    true}),
    RowName<FailureCase>);

// ---- no sheet, the scanner off ---------------------------------------------------------------

struct RefusalCase {
    const CalibrationModel* model;
    const char* name;
    int no_sheet;           // what a run without a sheet answers
    Strings before_refusal;  // what it sends first (and the pauses)
    friend void PrintTo(const RefusalCase& c, std::ostream* os) {
        *os << c.model->name << c.name;
    }
};

using CalibrationRefusal = CalibrationCase<RefusalCase>;

TEST_P(CalibrationRefusal, WithoutASheetBeforeChangingAnythingAndWithTheScannerOff) {
    Ready(SaturatingAt(20));
    scanner().state.status = sim::kSet2NoSheetBits;
    EXPECT_EQ(VQ_Calibration(0), GetParam().no_sheet);
    EXPECT_THAT(Seen(), ElementsAreArray(GetParam().before_refusal));
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Calibrations, CalibrationRefusal,
    ::testing::Values(
        // The LV800 reads the status first and answers a device error.
        RefusalCase{&kLv800Row, "StatusFirst", TOLMARIX_DEVICE_ERROR, {In(0x51, 4)}},
        // The LV800N prepares the paper first and answers "no sheet".
        RefusalCase{&kLv800nRow, "PaperPreparedFirst", TOLMARIX_NO_SHEET,
                    {In(0x52, 16), Out(0x65, 0x0006, 0xC801), Out(0xBD, 0), Out(0xC2), Pause(30),
                     In(0x51, 4)}}),
    RowName<RefusalCase>);

// ---- the LV800's own -------------------------------------------------------------------------

using Lv800Calibration = CalibrationTest;

TEST_F(Lv800Calibration, FindsTheGainAndOffsetStoresThemAndPutsTheSettingsBack) {
    Ready(SaturatingAt(20));
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);

    Strings expected = {In(0x51, 4), In(0x56, 1), Out(0x63, 0), Out(0x62, 32), In(0x52, 16),
                        In(0x52, 16), Out(0x65, 0x0009, 0xC801), Out(0xC2), Pause(100),
                        In(0x51, 4), In(0x52, 16), Out(0x64, 0x4001, 0x8090), Out(0x71)};
    for (int g = 0; g <= 20; ++g)  // saturated at 20: the offsets run at 22
        expected.insert(expected.end(), {In(0x51, 4), Lv800Trial(static_cast<uint8_t>(g), 0),
                                         In(0x85, 2, 0xAAAA, 0x5555)});
    expected.insert(expected.end(),
                    {In(0x51, 4), Lv800Trial(22, 0), In(0x85, 2, 0xAAAA, 0x5555),
                     Lv800Trial(22, 0), Out(0x71), Out(0x76), Out(0x71), In(0x51, 4),
                     Out(0xBE, 202), Out(0x72, 0, 0), Pause(500), Out(0x62, 200), Out(0x63, 1)});
    EXPECT_THAT(Seen(), ElementsAreArray(expected));
    EXPECT_THAT(Group0(), ElementsAre(22, 0, 0, 180));
}

// ---- the LV800N's own ------------------------------------------------------------------------

class Lv800nCalibration : public CalibrationTest {
protected:
    void SetUp() override { Use(kLv800nRow); }
    lv800n::Lv800nState& driver() { return lv800n::g_lv800n; }
};

// The trials of a search from `first` as the searches take them.
void AddTrials(Strings& out, int steps, uint8_t gain, uint8_t offset, uint8_t bright,
               int field) {
    for (int step = 0; step < steps; ++step) {
        const auto v = static_cast<uint8_t>(step < 128 ? 255 - step : step - 128);
        out.push_back(Lv800nTrial(gain, field == 1 ? v : offset, field == 2 ? v : bright));
    }
}

TEST_F(Lv800nCalibration, SearchesGainOffsetAndBrightnessInTurnAndStoresThePassingGain) {
    Ready(kFirstParts);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);

    const std::string start = In(0x85, 2, 0xAAAA, 0x5555);
    Strings expected = {In(0x52, 16), Out(0x65, 0x0006, 0xC801), Out(0xBD, 0), Out(0xC2),
                        Pause(30), In(0x51, 4), In(0x56, 1), Out(0x63, 0), Out(0x62, 32),
                        In(0x52, 16), Out(0xBD, 1), In(0x52, 16), Out(0x65, 0x0006, 0x7801),
                        Out(0x71), In(0x52, 16), Out(0x64, 0x4001, 0x8090), Out(0x71)};
    Strings trials;
    for (int g = 0; g <= 20; ++g) trials.push_back(Lv800nTrial(static_cast<uint8_t>(g), 0, 255));
    AddTrials(trials, 98, 19, 0, 255, 1);   // offsets 255 down to 158
    AddTrials(trials, 36, 19, 158, 0, 2);   // brightness 255 down to 220
    for (const std::string& t : trials) expected.insert(expected.end(), {In(0x51, 4), t, start});
    expected.insert(expected.end(),
                    {Lv800nTrial(20, 158, 209), Out(0x71), Out(0x76), Out(0x71), In(0x51, 4),
                     Out(0xBE, 167), Out(0x72, 0, 0), Pause(500), Out(0x62, 200), Out(0x63, 1)});
    EXPECT_THAT(Seen(), ElementsAreArray(expected));
    EXPECT_THAT(Group0(), ElementsAre(20, 158, 209, 180));
    EXPECT_EQ(device_state().stored.adc[0], 20);  // stored as the default
    EXPECT_THAT(driver().base.adc.side0, ElementsAre(20, 158, 209, 180));
    EXPECT_EQ(device_state().calibration_saves, 1);
    EXPECT_EQ(queued(), 0u);
    ExpectClosed(true);
}

TEST_F(Lv800nCalibration, ADarkColumnEndsTheOffsetSearchAtOnce) {
    Ready(kFirstParts);
    DarkenDuring(25);
    EXPECT_EQ(VQ_Calibration(0), 14);
    EXPECT_EQ(TrialGains().size(), 26u + 1);  // the offset search stopped at scan 25; restored
}

TEST_F(Lv800nCalibration, AFailedFinalStoreAnswers99AfterTheClosingSteps) {
    Ready(kFirstParts);
    FailNth(0x71, false, 4);  // the LED, the configuration, the group, then the final store
    EXPECT_EQ(VQ_Calibration(0), 99);
    EXPECT_THAT(Group0(), ElementsAre(20, 158, 209, 180));
    ExpectClosed(true);
}

TEST_F(Lv800nCalibration, PutsBackOnlyThePixelSizeItCouldRead) {
    Ready(kFirstParts);
    FailNth(0x56, true, 1);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    const Strings sent = Sent();
    EXPECT_EQ(sent.back(), Out(0x62, 200));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0x63, 0)), 1);  // the 8 bits of the scans
    EXPECT_EQ(driver().calibration_mode, 0);
}

TEST_F(Lv800nCalibration, EndsWithARejectAtTheReverseSpeedWhenAsked) {
    Ready(kFirstParts);
    EXPECT_EQ(lv800n::LV800N_Calibrate(0, 0, driver()), TOLMARIX_OK);
    const Strings sent = Sent();
    ASSERT_GE(sent.size(), 11u);
    EXPECT_THAT(Strings(sent.begin(), sent.begin() + 2),
                ElementsAre(In(0x52, 16), Out(0x65, 0x0006, 0xC800)));  // direction 0
    EXPECT_THAT(Strings(sent.end() - 9, sent.end()),
                ElementsAre(In(0x51, 4), Out(0xBE, 167), In(0x52, 16), Out(0x65, 0x0000, 0x7800),
                            Out(0x72, 1, 0), In(0x52, 16), Out(0x65, 0x0006, 0x7800),
                            Out(0x62, 200), Out(0x63, 1)));
}

TEST_F(Lv800nCalibration, RefusesWithoutASheetLeavingTheCalibrationModeAndWhileTheMotorRuns) {
    Ready(kFirstParts);
    scanner().state.status = sim::kSet2NoSheetBits;
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_NO_SHEET);
    EXPECT_EQ(driver().calibration_mode, 0);

    bus.clear_transcript();
    g_motorRunning = 1;
    EXPECT_EQ(VQ_Calibration(0), 99);
    EXPECT_THAT(Sent(), IsEmpty());
    g_motorRunning = 0;
}

TEST_F(Lv800nCalibration, ScansOnlyInMode255) {
    Ready(kFirstParts);
    lv800n::CalibrationBuffers buffers = lv800n::AllocateCalibrationBuffers(driver());
    ScanImage image{};
    EXPECT_EQ(lv800n::LV800N_CalibrationScan(image, buffers, 0, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), IsEmpty());
    FailNth(0x85, true, 1);
    EXPECT_EQ(lv800n::LV800N_CalibrationScan(image, buffers, 255, driver()), 99);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_CalibrationScan(image, buffers, 255, driver()),
              TOLMARIX_SCANNER_OFF);
}

}  // namespace
}  // namespace tolmarix::testing
