// The RK350's calibration through VQ_Calibration on the simulated scanner: what the device
// receives, the sets it ends with for the sensors it has, and each way a calibration fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "drivers/rk350/rk350_state.h"
#include "tests/drivers/rk350_calibration/rk350_calibration_fixture.h"
#include "support/print_fields.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAreArray;

// Brightness in the high byte and contrast in the low byte, the same 64 and 150 that Found() puts
// in its last two places, so 64 << 8 | 150 = 0x4096. The expected set writes spelled out by hand
// below use it as their request index.
constexpr uint16_t kTrialIndex = 64 << 8 | 150;

// Every request of one trial with segments not yet found writing `sets` (by device set 2, 1,
// 0), then the calibration scan.
Strings Trial(const std::vector<std::pair<uint8_t, Set>>& sets) {
    // A trial opens with two sheet sensor reads. A test that makes the nth sensor read fail has to
    // count both of them for each trial that ran before.
    Strings out = {In(0x51, 4), In(0x51, 4)};
    // The writes are expected in the order the caller lists them, and callers list 0xF2 first
    // because set 2 serves segment 0. Gain and offset share the request value: gain 10 with offset
    // 40 gives 0x0A28.
    for (const auto& [code, set] : sets) {
        out.push_back(Out(code, static_cast<uint16_t>(set[0] << 8 | set[1]),
                          static_cast<uint16_t>(set[2] << 8 | set[3])));
        out.push_back(Out(0x71));
    }
    // The scan request comes last, so the image is taken with all of the trial's sets already
    // written.
    out.push_back(In(0xC3, 2));
    return out;
}

// With a white of 400 at gain 0, each segment is past saturation in the first gain trial and reads
// white in the first offset trial. That makes this the shortest successful run, short enough to
// compare the whole request sequence, pauses included.
TEST_F(Rk350CalibrationTest, SegmentsWhiteAtOnceStoreGain0AndOffset0AfterTwoScans) {
    auto& s = Ready();
    for (int k = 0; k < 3; ++k) Segment(k).response.white_at_gain0 = 400;
    EXPECT_EQ(VQ_Calibration(7), TOLMARIX_OK);  // the export's argument is not used
    // One scan ends the gain search and one ends the offset search. Both carry gain 0 and offset
    // 0, which is why the same trial appears twice in the expected sequence.
    EXPECT_EQ(s.calibration_scans, 2);
    const Set zero = Found(0, 0);
    const Strings trial = Trial({{0xF2, zero}, {0xF1, zero}, {0xF0, zero}});
    // Speed 6 and direction 1 from the open; rlevel 0x40 and thresholds 220 from the resolution.
    EXPECT_THAT(Seen(),
                ElementsAreArray(Join(
                    {{In(0x51, 4), In(0x56, 1), Out(0x63, 0), In(0x55, 2), Out(0x62, 32),
                      In(0xF0, 20), Out(0xF4, 6, 0xFF01), Out(0x71), In(0xF0, 20), In(0xF0, 20),
                      In(0xF0, 20), In(0xF0, 20), Out(0xF4, 6, 0xFF01), Out(0xC2), Pause(100),
                      In(0x51, 4), In(0xF0, 20), Out(0xF3, 0x4001, 0xDCDC), Out(0x71)},
                     trial,
                     trial,
                     {Out(0xF2, 0, kTrialIndex), Out(0x71), Out(0xF1, 0, kTrialIndex), Out(0x71),
                      Out(0xF0, 0, kTrialIndex), Out(0x71), Out(0x76), Out(0x71)},
                     {In(0x51, 4), Out(0xBE, 50), Out(0x72), In(0xF0, 20), Out(0xF4, 6, 0xFF01),
                      Pause(500), Out(0x62, 9999), Out(0x63, 0)}})));
    for (int set = 0; set < 3; ++set) EXPECT_EQ(DeviceSet(set, true), zero);
    EXPECT_EQ(s.state.calibration_saves, 1);
    EXPECT_FALSE(s.sheet_present());  // ejected
}

// The three segments need different gains and offsets, so a mix-up between segments and sets, or a
// search that stops with the first segment found, gives wrong stored values.
TEST_F(Rk350CalibrationTest, EachSegmentKeepsTheFirstGainThatSaturatesItAndTheFirstOffsetThatReadsWhite) {
    auto& s = Ready();
    // White reads 155 + 10 × gain here, which reaches 255 at gain 10.
    Segment(1).response.per_gain = 10;  // saturates from gain 10
    // 155 + 3 × 33 = 254 falls just short of saturation and 155 + 3 × 34 = 257 passes it. This
    // slowest segment sets the length of the gain search.
    Segment(2).response.per_gain = 3;   // from 34
    WeakFrom(1, 40);                    // reads white from offset 40
    WeakFrom(2, 7);
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    // Segment 0 is served by set 2, segment 2 by set 0.
    EXPECT_EQ(DeviceSet(2, true), Found(20, 0));
    EXPECT_EQ(DeviceSet(1, true), Found(10, 40));
    EXPECT_EQ(DeviceSet(0, true), Found(34, 7));
    EXPECT_EQ(DeviceSet(0), Found(34, 7));
    // Gains 0 to 34, offsets 0 to 40; no fallback scan.
    EXPECT_EQ(s.calibration_scans, 35 + 41);
    // A found segment's set is no longer written: set 1 last carries gain 10 in the gain search.
    const auto set1 = RequestsOf(0xF1, false);
    // Set 1 is written in gain trials 0 to 10, in offset trials 0 to 40 and once more at the end
    // with the values found. Offset trial n is therefore at index 11 + n, which puts offset 40 at
    // index 51 and the final write at index 52.
    ASSERT_EQ(set1.size(), 11u + 41u + 1u);
    EXPECT_EQ(set1[10].value, 10 << 8 | 0);
    EXPECT_EQ(set1[11].value, 10 << 8 | 0);  // the first offset trial: offset 0
    EXPECT_EQ(set1[51].value, 10 << 8 | 40);
    // At 300 DPI the row has 2592 columns, so a third is 864 wide and the inner borders fall at
    // 864 and 1728. The outer edges lie just inside the sheet's white, which runs from column 90
    // to 2501.
    EXPECT_EQ(driver().calibration.edges[0], (rk350::SegmentEdges{91, 863, 1, 1}));
    EXPECT_EQ(driver().calibration.edges[1], (rk350::SegmentEdges{864, 1727, 1, 1}));
    EXPECT_EQ(driver().calibration.edges[2], (rk350::SegmentEdges{1728, 2499, 1, 1}));
    // The caches hold what was written; the line number and pixel data size are back.
    EXPECT_EQ(driver().adc[2], (AdcGroup{20, 0, 64, 150}));
    EXPECT_EQ(s.state.line_number, 500);
    EXPECT_EQ(driver().line_number, 500);
    EXPECT_EQ(s.state.pixel_size, 0);
}

struct ResolutionCase {
    uint32_t dpi;
    // The line count the calibration sets for its own scans at this resolution.
    uint16_t lines;
    rk350::SegmentEdges edges[3];
};

void PrintTo(const ResolutionCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "dpi", c.dpi, "lines", c.lines);
    for (const rk350::SegmentEdges& e : c.edges) *os << ", edges " << e.first << " to " << e.last;
}

class Rk350CalibrationResolutionTest : public Rk350CalibrationTest,
                                       public ::testing::WithParamInterface<ResolutionCase> {};

// Segment 1 alone needs an offset above 0, so each resolution takes gains 0 to 20 and offsets 0 to
// 3, which is 21 + 4 scans. The sets found must not depend on the resolution; the line count and
// the edges do.
TEST_P(Rk350CalibrationResolutionTest, ScansItsLinesAndTakesEachThirdOfItsRow) {
    const ResolutionCase c = GetParam();
    auto& s = Ready(0xF113, c.dpi);
    WeakFrom(1, 3);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    // The first 0x62 request carries the calibration's own line count. The last one puts the
    // earlier line number back, so front() matters here.
    EXPECT_EQ(RequestsOf(0x62, false).front().value, c.lines);
    EXPECT_EQ(s.calibration_scans, 21 + 4);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(driver().calibration.edges[k], c.edges[k]) << k;
    EXPECT_EQ(DeviceSet(2), Found(20, 0));
    EXPECT_EQ(DeviceSet(1), Found(20, 3));
    EXPECT_EQ(DeviceSet(0), Found(20, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, Rk350CalibrationResolutionTest,
    ::testing::Values(
        ResolutionCase{100, 128, {{31, 287, 1, 1}, {288, 575, 1, 1}, {576, 831, 1, 1}}},
        ResolutionCase{200, 64, {{61, 575, 1, 1}, {576, 1151, 1, 1}, {1152, 1665, 1, 1}}},
        ResolutionCase{300, 32, {{91, 863, 1, 1}, {864, 1727, 1, 1}, {1728, 2499, 1, 1}}}));

// No offset from 0 to 126 lights the weak columns, which sends the search into its fallback from
// 255 downwards. It stops at 200 for all segments, and the stored offsets are then 200, 180 and
// 190 for segments 0, 1 and 2: corrections of 0, -20 and -10.
TEST_F(Rk350CalibrationTest, AnOffsetFoundOnlyFromAbove129IsCorrectedBySegmentAndKeepsTheGainFound) {
    auto& s = Ready();
    // Segments 0 and 2 white at gain 0; segment 1 saturates from gain 8 and, at gain 0, reads
    // white only where the offset brightens it (182 + o - 128 from 200 on).
    Segment(0).response.white_at_gain0 = 400;
    Segment(2).response.white_at_gain0 = 400;
    // At gain 7 the white is 182 + 70 = 252, at gain 8 it is 262, so the gain search takes 8. In
    // the fallback, at gain 0, offset 200 gives 182 + 200 - 128 = 254.
    Segment(1).response = {182, 10, -1};
    for (int k = 0; k < 3; ++k) WeakFrom(k, 129, 200);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_EQ(DeviceSet(2, true), Found(0, 200));
    EXPECT_EQ(DeviceSet(1, true), Found(8, 180));
    EXPECT_EQ(DeviceSet(0, true), Found(0, 190));
    // Gains 0 to 8, offsets 0 to 126, then 255 down to 200.
    EXPECT_EQ(s.calibration_scans, 9 + 127 + 56);
    // The fallback's trials carry gain 0.
    const auto set1 = RequestsOf(0xF1, false);
    ASSERT_GE(set1.size(), 2u);
    // The last write of set 1 holds the final values, gain 8 and offset 180. The one before it is
    // the last fallback trial, which shows that gain 0 was for the trials only.
    EXPECT_EQ(set1[set1.size() - 2].value, 0 << 8 | 200);
}

// The edges are column numbers in the full row. A cropped image would shift them, so segment 0
// must still start at column 91 as it does without the option.
TEST_F(Rk350CalibrationTest, ImagesAreNeverCroppedWhateverTheCropOption) {
    auto& s = Ready();
    ASSERT_EQ(VQ_CropOption(1), TOLMARIX_OK);
    Segment(1).response.per_gain = 10;
    WeakFrom(2, 7);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_EQ(DeviceSet(2), Found(20, 0));
    EXPECT_EQ(DeviceSet(1), Found(10, 0));
    EXPECT_EQ(DeviceSet(0), Found(20, 7));
    EXPECT_EQ(driver().calibration.edges[0], (rk350::SegmentEdges{91, 863, 1, 1}));
    EXPECT_EQ(s.calibration_scans, 21 + 8);
}

// LED and direction are set to values the calibration does not run at, so the test can tell
// settings left as the run had them from settings put back. A failed calibration does put them
// back.
TEST_F(Rk350CalibrationTest, ASuccessLeavesTheLedAdcSpeedAndDirectionItRanAt) {
    Ready();
    ASSERT_EQ(VQ_SetLedBright(180), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetMotorDir(0), TOLMARIX_OK);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_EQ(scanner().led_bright(), 255);
    EXPECT_EQ(driver().led_bright, 255);
    EXPECT_EQ(scanner().motor_dir(), 1);
    EXPECT_EQ(AdcSpeed(), 1);
    EXPECT_EQ(scanner().rk350.tri_adc.stored[sim::rk350_block::kLed], 255);
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(Rk350CalibrationTest, SwitchedOffNothingIsSent) {
    Ready();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(bus.requests().empty());
}

// A missing sheet and a failed sensor read get the same answer, and both stop at the very first
// request, before any setting is changed. There is thus nothing to put back.
TEST_F(Rk350CalibrationTest, WithoutASheetOrWithAnUnreadableFirstTestOnlyTheSensorsAreRead) {
    auto& s = Ready();
    s.insert_sheet(false);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAreArray({In(0x51, 4)}));
    s.insert_sheet();
    bus.clear_transcript();
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAreArray({In(0x51, 4)}));
    EXPECT_EQ(s.calibration_scans, 0);
}

TEST_F(Rk350CalibrationTest, SetsThatCannotBeReadEndTheCalibrationWithNothingWritten) {
    auto& s = Ready();
    ASSERT_EQ(VQ_SetLedBright(180), TOLMARIX_OK);
    bus.clear_transcript();
    FailNth(0xF0, true, 3);  // the LED's block read, then the sets 0 and 1
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    // The counts cover writes of the three sets and the 0xC2 paper preparation, so the calibration
    // must stop before the sheet is moved or a set is changed.
    EXPECT_EQ(Count(0xF0, false) + Count(0xF1, false) + Count(0xF2, false) + Count(0xC2, false),
              0);
    EXPECT_EQ(s.calibration_scans, 0);
    // The LED goes back; the closing steps run.
    EXPECT_EQ(scanner().led_bright(), 180);
    EXPECT_EQ(driver().led_bright, 180);
    const Strings sent = Sent();
    // The closing steps are those of a successful run, except that the 0xF4 index now carries the
    // earlier LED value in its high byte: 0xB4 is 180.
    EXPECT_THAT(Strings(sent.end() - 7, sent.end()),
                ElementsAreArray({In(0x51, 4), Out(0xBE, 50), Out(0x72), In(0xF0, 20),
                                  Out(0xF4, 6, 0xB401), Out(0x62, 9999), Out(0x63, 0)}));
    ExpectSetsAsBefore();
}

// A failure after the sets were read: status 4, the sets and the settings as they were before,
// the sheet ejected where it is still there.
class Rk350CalibrationFailureTest;
struct FailureCase {
    const char* what;
    std::function<void(Rk350CalibrationFailureTest&, sim::Rk350Scanner&)> arrange;
    // Scans the device counts before the calibration gives up. A scan request that fails is not
    // counted, but a scan whose image cannot be used is.
    int scans;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

// The using declarations make these protected helpers public, because the case lambdas are not
// members of the fixture and could not call them otherwise.
class Rk350CalibrationFailureTest : public Rk350CalibrationTest,
                                    public ::testing::WithParamInterface<FailureCase> {
public:
    using Rk350CalibrationTest::FailNth;
    using Rk350CalibrationTest::FailRead;
    using Rk350CalibrationTest::Segment;
    using Rk350CalibrationTest::WeakFrom;
};

TEST_P(Rk350CalibrationFailureTest, PutsTheSetsAndSettingsBackAndAnswers4) {
    const FailureCase& c = GetParam();
    auto& s = Ready();
    // Each setting from here on differs from what the calibration runs with, so one that is not
    // put back shows up in the checks below.
    ASSERT_EQ(VQ_SetLineNumber(700), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetLedBright(180), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetMotorDir(0), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcConfig(0x40, 3, 220, 220), TOLMARIX_OK);
    bus.clear_transcript();
    // The failure is arranged after the settings are made, so that their own requests do not use
    // up the count of a failure set for the nth request.
    c.arrange(*this, s);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR) << c.what;
    EXPECT_EQ(s.calibration_scans, c.scans) << c.what;
    ExpectSetsAsBefore();
    for (int set = 0; set < 3; ++set) {
        const Set f = FactorySet(set);
        // The driver's cached sets must match the device again, otherwise a later write from the
        // cache would bring trial values back.
        EXPECT_EQ(driver().adc[set], (AdcGroup{f[0], f[1], f[2], f[3]}));
    }
    EXPECT_EQ(s.state.calibration_saves, 0);
    EXPECT_EQ(s.state.line_number, 700);
    // The export's argument 1 is held as code 2, by the device and by the driver alike.
    EXPECT_EQ(s.state.pixel_size, 2);
    EXPECT_EQ(driver().pixel_code, 2);
    EXPECT_EQ(scanner().led_bright(), 180);
    EXPECT_EQ(scanner().rk350.tri_adc.stored[sim::rk350_block::kLed], 180);
    EXPECT_EQ(scanner().motor_dir(), 0);
    EXPECT_EQ(AdcSpeed(), 3);
}

void TakeSheetAt(sim::Rk350Scanner& s, int scan) {
    // Scans are numbered from 0 and the one at which the sheet goes still counts, so a case
    // expects scan + 1 scans. The number is captured by value because the hook runs after this
    // function has returned.
    s.before_calibration_scan = [&s, scan](int n) {
        if (n == scan) s.insert_sheet(false);
    };
}

// The counts follow from the search ranges. A gain search that finds nothing takes 64 scans, gains
// 0 to 63; with 1 per gain the white only gets to 155 + 63 = 218. In the exhausted offset search
// the lit range 1 to 0 is empty, so 21 gain scans are followed by offsets 0 to 126 and then 255
// down to 129, 127 scans each. When storing fails, both searches have already succeeded: 21 gains
// and one offset make 22.
INSTANTIATE_TEST_SUITE_P(
    Phases, Rk350CalibrationFailureTest,
    ::testing::Values(
        FailureCase{"the sheet taken out after the paper preparation",
                    [](auto&, auto& s) {
                        // The sheet goes when the preparation request arrives, after the opening
                        // sheet test has passed. The sensor read that follows the preparation then
                        // ends the run before the first scan.
                        s.on_out(0xC2, [&s](const sim::Request&) {
                            s.insert_sheet(false);
                            return true;
                        });
                    },
                    0},
        FailureCase{"the sheet taken out during the gain search",
                    [](auto&, auto& s) { TakeSheetAt(s, 3); }, 4},
        FailureCase{"the sheet taken out during the offset search",
                    [](auto& t, auto& s) {
                        // Gains 0 to 20 use scans 0 to 20, so scan 25 is the trial of offset 4.
                        // Without the weak columns the offset search would end at scan 21 and the
                        // sheet would still be in place.
                        t.WeakFrom(1, 40);
                        TakeSheetAt(s, 25);
                    },
                    26},
        FailureCase{"the scanner not ready for a scan (device status bit 3 clear)",
                    [](auto&, auto& s) {
                        s.before_calibration_scan = [&s](int n) {
                            if (n == 2) s.state.status &= ~0x8u;
                        };
                    },
                    3},
        FailureCase{"a sheet sensor read that fails in a trial (after its writes)",
                    [](auto& t, auto&) { t.FailNth(0x51, true, 5); }, 1},
        FailureCase{"a trial set the device does not take",
                    [](auto& t, auto&) { t.FailNth(0xF1, false, 3); }, 2},
        FailureCase{"a calibration scan that does not start",
                    [](auto& t, auto&) { t.FailNth(0xC3, true, 5); }, 4},
        FailureCase{"an image that cannot be read", [](auto& t, auto&) { t.FailRead(3); }, 2},
        FailureCase{"the feed motor running", [](auto&, auto&) { g_motorRunning = 1; }, 0},
        // Column 0 saturating does not stand in for a segment that never shows the sheet.
        FailureCase{"no edges in a segment: no sheet under it",
                    [](auto&, auto& s) { s.sheet = sim::CalibrationSheet(0, 1100); }, 64},
        FailureCase{"the gain search exhausted",
                    [](auto& t, auto&) { t.Segment(1).response.per_gain = 1; }, 64},
        FailureCase{"the offset search exhausted, the fallback included",
                    [](auto& t, auto&) { t.WeakFrom(2, 1, 0); }, 21 + 127 + 127},
        FailureCase{"the sets found not stored",
                    [](auto& t, auto&) { t.FailNth(0x76, false, 1); }, 22}));

TEST_F(Rk350CalibrationTest, AFailedTrialReadIsJudgedAfterTheTrialsWrites) {
    Ready();
    // One sensor read opens the calibration, one follows the paper preparation and two belong to
    // the first trial, which makes the fifth the first read of the second trial.
    FailNth(0x51, true, 5);  // the second trial's sheet test
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    const Strings sent = Sent();
    // Gain 1 first appears in the second trial, so this finds that trial's first write whatever
    // was sent before it.
    const auto second = std::find(sent.begin(), sent.end(), Out(0xF2, 1 << 8, kTrialIndex));
    ASSERT_NE(second, sent.end());
    // Gain 1 for the three segments, then the sets put back in the order 0, 1, 2.
    EXPECT_THAT(Strings(second, second + 9),
                ElementsAreArray({Out(0xF2, 1 << 8, kTrialIndex), Out(0x71),
                                  Out(0xF1, 1 << 8, kTrialIndex), Out(0x71),
                                  Out(0xF0, 1 << 8, kTrialIndex), Out(0x71),
                                  Out(0xF0, 0x3012, 0x8084), Out(0x71),
                                  Out(0xF1, 0x3214, 0x8286)}));
    // Only the first trial was scanned; the second wrote its sets but did not start a scan.
    EXPECT_EQ(Count(0xC3, true), 1);
}

TEST_F(Rk350CalibrationTest, AFailedLineNumberReadPutsBackTheLineNumberTheDriverKept) {
    Ready();
    ASSERT_EQ(VQ_SetLineNumber(640), TOLMARIX_OK);
    Segment(0).response.white_at_gain0 = 400;
    // 0x55 reads the line number from the device before the calibration sets its own. Its failure
    // does not end the calibration: the driver's cached 640 takes its place in the final 0x62
    // request.
    FailNth(0x55, true, 1);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_EQ(RequestsOf(0x62, false).back().value, 640);
}

}  // namespace
}  // namespace tolmarix::testing
