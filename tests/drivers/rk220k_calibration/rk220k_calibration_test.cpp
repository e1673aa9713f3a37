// The RK220K's colour calibration through VQ_Calibration, against the simulated scanner whose
// sensor line answers the ADC values and LED levels the driver sets: the values it converges to,
// what the device receives, and each phase at which it can fail.
//
// The simulated sensor (sim/scan/colour_calibration_sensor.h, defaults): channel c reads
// light × (40 + k × gain) / 255 + offset with k = 8, 9, 10 for channels 0, 1, 2; every
// twentieth element takes 94 % of the light; the sheet lies from element 40 to 1687. At
// 200 DPI the segments' edges come out as 51-575, 576-1151 and 1152-1675, and about 95 % of
// each segment's columns are full-strength elements.
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_calibration_scan.h"
#include "tests/drivers/rk220k_calibration/calibration_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

std::string AdcWrite(int ch, const Group& g) {
    return Out(static_cast<uint8_t>(0xF0 + ch), static_cast<uint16_t>(g[0] << 8 | g[1]),
               static_cast<uint16_t>(g[2] << 8 | g[3]));
}
Strings AdcWrites(const std::array<Group, 3>& groups) {
    Strings out;
    for (int ch = 0; ch < 3; ++ch) out.insert(out.end(), {AdcWrite(ch, groups[ch]), Out(0x71)});
    return out;
}

struct ConvergeCase {
    const char* name;
    uint8_t minor;
    uint32_t dpi;
    std::array<Group, 3> values;       // what the device keeps and stores, channels 0 to 2
    std::array<uint8_t, 3> shares;     // of the last uniformity test, segments 0 to 2
    std::array<uint8_t, 3> leds_after;
};

void PrintTo(const ConvergeCase& c, std::ostream* os) { *os << c.name; }

class Converges : public Rk220kCalibrationTest,
                  public ::testing::WithParamInterface<ConvergeCase> {};

TEST_P(Converges, ToTheBalancedValuesAndStoresThem) {
    const ConvergeCase& c = GetParam();
    auto& fw = Ready(c.minor, c.dpi);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);

    EXPECT_THAT(CurrentGroups(), ElementsAreArray(c.values));
    EXPECT_THAT(StoredGroups(), ElementsAreArray(c.values));
    EXPECT_EQ(fw.state.calibration_saves, 1);
    EXPECT_THAT(state().uniformity_shares, ElementsAreArray(c.shares));
    EXPECT_THAT(fw.led(0), ElementsAreArray(c.leds_after));
    // Settings as the calibration leaves them: mode 0, direction 1, 8 bits and 200 lines again.
    EXPECT_EQ(fw.colour.scan_color, 0);
    EXPECT_EQ(fw.motor_dir(), 1);
    EXPECT_EQ(fw.state.pixel_size, 0);
    EXPECT_EQ(fw.state.line_number, 446);
    EXPECT_EQ(state().line_number, 200u);
    EXPECT_EQ(state().device_lines, 446);
    EXPECT_EQ(state().calibrating, 0u);
    EXPECT_TRUE(Ejected());
}

// Early firmware lights every LED at 255: each channel's full-strength elements saturate at
// gain 28, 24 and 22 (40 + k × g reaching 255), its weak ones one step later, so each keeps the
// gain of the first step, under every LED alike; the weak elements (239 of light) then need
// offsets 8, 16 and 12 to saturate too. Equal values balance into themselves.
// From word 0xE580 the LEDs are lit at 140, 180 and 170, so the gains found are (54, 48, 44)
// under red, (42, 36, 34) under green and (44, 40, 36) under blue, and the offsets 0 (90 % of
// 255s passes the 59 % share at once). They balance into 38, 34 and 31; the gain correction
// takes off a tenth of the share less a tenth of the mean gain (3), plus one: at 200 DPI shares
// 95, 94, 95 give 33, 29, 26; at 100 DPI shares 89, 89, 90 give 34, 30, 26.
INSTANTIATE_TEST_SUITE_P(
    Calibrations, Converges,
    ::testing::Values(
        ConvergeCase{"EarlyFirmware", 0x0B, 200,
                     {{{28, 8, 0, 255}, {24, 16, 0, 255}, {22, 12, 0, 255}}}, {100, 100, 100},
                     {255, 255, 255}},
        ConvergeCase{"LedTunedFirmware", 0x80, 200,
                     {{{33, 0, 64, 120}, {29, 0, 64, 120}, {26, 0, 64, 120}}}, {95, 94, 95},
                     {130, 120, 100}},
        ConvergeCase{"LedTunedFirmwareAt100Dpi", 0x80, 100,
                     {{{34, 0, 64, 120}, {30, 0, 64, 120}, {26, 0, 64, 120}}}, {89, 89, 90},
                     {130, 120, 100}}),
    CaseName<ConvergeCase>);

// What the device receives up to the first calibration scan, and from the check scan's set-up
// to the end, on firmware 0xE580 at 200 DPI.
TEST_F(Rk220kCalibrationTest, TheDeviceReceivesTheSetUpTheCheckAndTheStore) {
    Ready(kTunedMinor);
    ASSERT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    const Strings seen = Seen();
    const Group start = {0, 0, 64, 120};

    Strings setup = {In(0x51, 4),  In(0x56, 1),  Out(0x63, 24), In(0x55, 2),       Out(0x62, 278),
                     In(0xF0, 38), In(0xF0, 38), In(0xF0, 38),  In(0xF0, 38),      Out(0xF4, 6, 1),
                     Out(0xC2, 3), Pause(100),   In(0x51, 4),   Out(0xCA, 0)};
    setup = Join({setup, LedWrite(0, 140, 0xC1, 0xC2), LedWrite(0, 140, 180, 0xC2),
                  LedWrite(0, 140, 180, 170), AdcWrites({start, start, start}),
                  {Out(0x31, kUsbCheckValue0, kUsbCheckValue1), Out(0xB6, 200)},
                  LedWrite(0, 140, 180, 170), LedWrite(0, 140, 180, 170), LedWrite(0, 140, 180, 170),
                  LedWrite(1, 0xD0, 0xD1, 0xD2), LedWrite(1, 0xD0, 0xD1, 0xD2),
                  LedWrite(1, 0xD0, 0xD1, 0xD2),
                  {In(0xF0, 38), Out(0xF4, 6, 1), Out(0xBD, 10), Out(0xB5, 736, 960),
                   In(0xC3, 2)}});
    ASSERT_GE(seen.size(), setup.size());
    EXPECT_THAT(Strings(seen.begin(), seen.begin() + static_cast<long>(setup.size())),
                ElementsAreArray(setup));

    // The check: direction 0, the feed, mode 0, every LED lit, the balanced values.
    const auto feed = std::find(seen.begin(), seen.end(), Out(0x80, 30));
    ASSERT_NE(feed, seen.end());
    const Strings check = Join({{In(0xF0, 38), Out(0xF4, 6, 0), Out(0x80, 30), Pause(250),
                                 Out(0xCA, 0)},
                                LedWrite(0, 140, 0, 170), LedWrite(0, 140, 180, 170),
                                LedWrite(0, 140, 180, 170),
                                AdcWrites({{{38, 0, 64, 120}, {34, 0, 64, 120}, {31, 0, 64, 120}}}),
                                {Out(0x31, kUsbCheckValue0, kUsbCheckValue1)}});
    EXPECT_THAT(Strings(feed - 2, feed - 2 + static_cast<long>(check.size())),
                ElementsAreArray(check));

    // After the check scan: direction 1 and the speed code again, the corrected values, the
    // stores, the eject and the settings put back.
    const auto last_scan = std::find(seen.rbegin(), seen.rend(), In(0xC3, 2)).base();
    const Strings store = Join(
        {{In(0xF0, 38), Out(0xF4, 6, 1), In(0xF0, 38), Out(0xF4, 6, 1)},
         AdcWrites({{{33, 0, 64, 120}, {29, 0, 64, 120}, {26, 0, 64, 120}}}),
         {Out(0x76), Out(0x71), In(0x51, 4), Out(0xBE, 167), Out(0x72, 0, 0), Pause(500),
          Out(0x62, 446), Out(0x63, 0)},
         LedWrite(0, 130, 180, 170), LedWrite(0, 130, 120, 170), LedWrite(0, 130, 120, 100),
         {Out(0x62, 446)}});
    EXPECT_THAT(Strings(last_scan, seen.end()), ElementsAreArray(store));
}

// Below 0xE580 a channel that reaches the full share with no step at the partial share first
// gets the partial gain 0; without weak elements every channel does, and no offset makes gain 0
// saturate. From 0xE580 such a channel keeps the gain at which it saturated.
TEST_F(Rk220kCalibrationTest, ASegmentSaturatingAllAtOnceKeepsGainZeroOnlyOnEarlyFirmware) {
    auto& early = Ready(kEarlyMinor);
    early.calibration_sensor.sensitivity.assign(sim::kColourSensorElements, 100);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_CALIBRATION_VALUE);

    // Channel 0's writes: the start values, the gains up to 28, then gain 0 with every offset
    // from 0 up to 124 and from 255 down to 131, the failure scan's zeros, the saved values.
    std::vector<uint16_t> values;
    for (const auto& r : bus.requests())
        if (!r.in() && r.request == 0xF0) values.push_back(r.value);
    std::vector<uint16_t> expected = {0x0000};
    for (int g = 0; g <= 28; g += 2) expected.push_back(static_cast<uint16_t>(g << 8));
    for (int o = 0; o <= 124; o += 4) expected.push_back(static_cast<uint16_t>(o));
    for (int o = 255; o >= 131; o -= 4) expected.push_back(static_cast<uint16_t>(o));
    expected.insert(expected.end(), {0x0000, 0x2005});
    EXPECT_THAT(values, ElementsAreArray(expected));

    auto& tuned = Ready(kTunedMinor);
    tuned.calibration_sensor.sensitivity.assign(sim::kColourSensorElements, 100);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    // The gains found are those at which the elements saturate: balanced 38, 34, 31, then
    // lowered by a tenth of the shares (100 each) less 3.
    EXPECT_THAT(CurrentGroups(), ElementsAre(Group{32, 0, 64, 120}, Group{28, 0, 64, 120},
                                             Group{25, 0, 64, 120}));
}

struct FailureCase {
    const char* name;
    uint8_t minor;
    int result;
    bool ejected;  // the sheet is still there at the end
    void (*arrange)(Rk220kCalibrationTest& test, sim::Rk220kScanner& fw);
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Fails : public Rk220kCalibrationTest, public ::testing::WithParamInterface<FailureCase> {
public:
    // Fixture helpers for the cases' arrangements.
    using Rk220kCalibrationTest::BeforeScan;
    using Rk220kCalibrationTest::RemoveSheet;
    using ScannerTest::FailNth;
};

TEST_P(Fails, WithTheSavedValuesWrittenBackAndTheSettingsPutBack) {
    const FailureCase& c = GetParam();
    auto& fw = Ready(c.minor);
    c.arrange(*this, fw);
    EXPECT_EQ(VQ_Calibration(0), c.result);

    EXPECT_THAT(CurrentGroups(), ElementsAreArray(FactoryGroups()));
    EXPECT_THAT(StoredGroups(), ElementsAreArray(FactoryGroups()));
    EXPECT_EQ(fw.state.calibration_saves, 0);
    EXPECT_EQ(Ejected(), c.ejected);
    const Strings sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], Out(0x71));  // the last LED level stored
    EXPECT_EQ(sent.back(), Out(0x62, 446));
    EXPECT_EQ(fw.state.pixel_size, 0);
    EXPECT_EQ(state().calibrating, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Calibrations, Fails,
    ::testing::Values(
        // The paper read after the sheet is fed fails: no sheet.
        FailureCase{"SheetMissingAfterTheFeed", 0x0B, TOLMARIX_NO_SHEET, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        static_cast<Fails&>(t).FailNth(0x51, true, 2);
                    }},
        // At the start values the image is as bright as no sheet.
        FailureCase{"TooBrightAtTheStartValues", 0x0B, TOLMARIX_NO_SHEET, true,
                    [](Rk220kCalibrationTest&, sim::Rk220kScanner& fw) {
                        for (auto& adc : fw.calibration_sensor.adc) adc.white_at_gain0 = 160;
                    }},
        FailureCase{"SheetRemovedInTheGainSearch", 0x0B, TOLMARIX_NO_SHEET, false,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        auto& f = static_cast<Fails&>(t);
                        f.BeforeScan(3, [&f] { f.RemoveSheet(); });
                    }},
        // Scan 18 is one of the red offset trials; the device's flag 3 clears.
        FailureCase{"StatusFlag3InTheOffsetSearch", 0x0B, TOLMARIX_NO_SHEET, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner& fw) {
                        static_cast<Fails&>(t).BeforeScan(
                            18, [&fw] { fw.state.status &= ~kDeviceBit3; });
                    }},
        // Channel 0 never saturates: the edges found at gain 0 are where they were.
        FailureCase{"ChannelNeverSaturates", 0x0B, TOLMARIX_CALIBRATION_VALUE, true,
                    [](Rk220kCalibrationTest&, sim::Rk220kScanner& fw) {
                        fw.calibration_sensor.adc[0].per_gain = 2;
                    }},
        // The same from 0xE580: at gain 0 under red alone no sample reaches 101, so no edge is
        // found where they were.
        FailureCase{"ChannelNeverSaturatesEdgesLost", 0x80, TOLMARIX_EDGES_MOVED, true,
                    [](Rk220kCalibrationTest&, sim::Rk220kScanner& fw) {
                        fw.calibration_sensor.adc[0].per_gain = 2;
                    }},
        // A dead element in segment 1 reads 0 in the check scan.
        FailureCase{"NotUniform", 0x0B, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest&, sim::Rk220kScanner& fw) {
                        fw.calibration_sensor.dead_elements = {800};
                    }},
        FailureCase{"NotUniformFromE580", 0x80, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest&, sim::Rk220kScanner& fw) {
                        fw.calibration_sensor.dead_elements = {800};
                    }},
        // The first write of channel 1 is the start values; the fifth a gain trial.
        FailureCase{"TrialWriteFails", 0x0B, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        static_cast<Fails&>(t).FailNth(0xF1, false, 5);
                    }},
        FailureCase{"TrialScanFails", 0x0B, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        static_cast<Fails&>(t).FailNth(0xC3, true, 4);
                    }},
        FailureCase{"BrightnessScanFails", 0x0B, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        static_cast<Fails&>(t).FailNth(0xC3, true, 1);
                    }},
        FailureCase{"SavedValuesUnreadable", 0x0B, TOLMARIX_DEVICE_ERROR, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        static_cast<Fails&>(t).FailNth(0xF0, true, 2);
                    }},
        // The stream of the first scan never ends: that scan fails.
        FailureCase{"StreamWithoutEnd", 0x0B, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest&, sim::Rk220kScanner& fw) {
                        fw.calibration_shape.marker.clear();
                    }},
        // The scan after the 32 gain trials of a channel that never saturates fails.
        FailureCase{"FailureScanFails", 0x0B, TOLMARIX_CALIBRATION_SEARCH, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner& fw) {
                        fw.calibration_sensor.adc[0].per_gain = 2;
                        static_cast<Fails&>(t).FailNth(0xC3, true, 34);
                    }},
        // The device does not take the store: no success.
        FailureCase{"StoreFails", 0x80, TOLMARIX_DEVICE_ERROR, true,
                    [](Rk220kCalibrationTest& t, sim::Rk220kScanner&) {
                        static_cast<Fails&>(t).FailNth(0x76, false, 1);
                    }}),
    CaseName<FailureCase>);

// A search that runs out of values looks at the lit area's outer edges on one more scan at gain
// 0: moved by 5 columns or more, 17; by 4 or less, 14.
struct EdgeCase {
    const char* name;
    int first_shift;
    int last_shift;
    int result;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgesAfterAFailedSearch : public Rk220kCalibrationTest,
                                public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgesAfterAFailedSearch, DecideBetween14And17) {
    const EdgeCase& c = GetParam();
    auto& fw = Ready(kEarlyMinor);
    fw.calibration_sensor.adc[0].per_gain = 2;  // channel 0 never saturates
    // The sheet shifts for the scan after the last gain trial.
    bool searched = false;
    fw.before_calibration_scan = [&fw, &searched, c](int) {
        const uint8_t gain = fw.channel(0, 0)[0];
        if (gain == 62) searched = true;
        if (searched && gain == 0) {
            fw.calibration_sensor.sheet_first = 40 + c.first_shift;
            fw.calibration_sensor.sheet_last = 1687 + c.last_shift;
        }
    };
    EXPECT_EQ(VQ_Calibration(0), c.result);
    EXPECT_TRUE(searched);
}

INSTANTIATE_TEST_SUITE_P(Calibrations, EdgesAfterAFailedSearch,
                         ::testing::Values(EdgeCase{"Unmoved", 0, 0, TOLMARIX_CALIBRATION_VALUE},
                                           EdgeCase{"LeftBy4", 4, 0, TOLMARIX_CALIBRATION_VALUE},
                                           EdgeCase{"LeftBy5", 5, 0, TOLMARIX_EDGES_MOVED},
                                           EdgeCase{"LeftBack5", -5, 0, TOLMARIX_EDGES_MOVED},
                                           EdgeCase{"RightBy4", 0, -4, TOLMARIX_CALIBRATION_VALUE},
                                           EdgeCase{"RightBy5", 0, -5, TOLMARIX_EDGES_MOVED}),
                         CaseName<EdgeCase>);

TEST_F(Rk220kCalibrationTest, AnswersWithoutTheScannerOrASheetBeforeChangingAnything) {
    auto& fw = Ready();
    fw.state.status &= ~kPaperAtSensors;
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4)));
    EXPECT_EQ(state().calibrating, 0u);

    bus.clear_transcript();
    FailRequest(0x51, true);  // an unreadable status counts as no sheet
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4)));

    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), ElementsAre());
}

// A device that sends its first calibration scans far longer than the line count it was told
// (300 transfers for 278 lines): the reader keeps what the line count allows, reads the rest on
// to the marker and drops it, and the calibration goes on as with a device that keeps to it.
TEST_F(Rk220kCalibrationTest, AnOverlongScanIsKeptWithinTheScansStorage) {
    auto& fw = Ready();
    fw.before_calibration_scan = [&fw](int n) {
        if (n < 3) fw.calibration_shape.chunks = 300;
        else fw.calibration_shape.chunks.reset();
    };
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_THAT(CurrentGroups(), ElementsAre(Group{28, 8, 0, 255}, Group{24, 16, 0, 255},
                                             Group{22, 12, 0, 255}));
    EXPECT_EQ(bus.device(0).queued(bus.device(0).pipe_of(0x82)), 0u);
}

// The calibration scan on its own: its preconditions, the front scan's records, the back scan's
// start request, and the kinds it does not know.
TEST_F(Rk220kCalibrationTest, TheCalibrationScanOfEachKind) {
    auto& fw = Ready();
    rk220k::CalibrationImage front;
    ASSERT_EQ(rk220k::RK220K_ScanCalibrationImage(front, rk220k::kCalibrationFrontScan),
              TOLMARIX_OK);
    // 446 lines of three rows at 1728, padded to whole transfers: 36 of them hold 1354 rows.
    EXPECT_EQ(front.front.width, 1728);
    EXPECT_EQ(front.front.height, 1354);
    EXPECT_EQ(front.back.height, 0);  // mode 0 gives the second record nothing
    EXPECT_EQ(fw.calibration_scans, 1);
    rk220k::RK220K_FreeImageData(front);
    EXPECT_EQ(front.front.data, nullptr);

    bus.clear_transcript();
    // The back scan reads into the records' own data, which must hold device_lines lines of
    // three rows.
    std::vector<uint8_t> front_rows(1728 * 3 * 246), back_rows(1728 * 3 * 246);
    rk220k::CalibrationImage back;
    back.front = {1728, 0, 8, front_rows.data()};
    back.back = {1728, 0, 8, back_rows.data()};
    ASSERT_EQ(VQ_SetLineNumber(0), TOLMARIX_OK);  // 246 lines
    fw.keep_unread = true;  // the scan start leaves this test's transfer in the pipe
    bus.device(0).queue_in(sim::MarkerChunks(std::vector<uint8_t>(1728 * 30, 7), {}));
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    EXPECT_EQ(rk220k::RK220K_ScanCalibrationImage(back, rk220k::kCalibrationBackScan),
              TOLMARIX_OK);
    EXPECT_TRUE(Contains(In(0x85, 2, 1 << 2 | 1 << 1 | 1)));  // select scan, hold, side 1
    EXPECT_EQ(back.front.height, 37);  // the rows of one transfer
    EXPECT_EQ(front_rows[0], 7);

    bus.clear_transcript();
    rk220k::CalibrationImage other;
    EXPECT_EQ(rk220k::RK220K_ScanCalibrationImage(other, 5), TOLMARIX_OK);
    EXPECT_FALSE(Contains(In(0xC3, 2)));
    EXPECT_EQ(other.front.data, nullptr);

    FailRequest(0xC3, true);
    EXPECT_EQ(rk220k::RK220K_ScanCalibrationImage(other, rk220k::kCalibrationFrontScan),
              TOLMARIX_DEVICE_ERROR);
    g_motorRunning = 1;
    EXPECT_EQ(rk220k::RK220K_ScanCalibrationImage(other, 0), TOLMARIX_MOTOR_RUNNING);
    g_motorRunning = 0;
    g_scannerOn = 0;
    bus.clear_transcript();
    EXPECT_EQ(rk220k::RK220K_ScanCalibrationImage(other, 0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), ElementsAre());
}

}  // namespace
}  // namespace tolmarix::testing
