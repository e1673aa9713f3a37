// The older form of the RK220G's grey-option gain and offset search, which no export reaches,
// against the simulated RK220G in its grey-option calibration mode (request 0x11 with 17 sent
// before): the searches alone, read through the scan reader, nothing stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "device/command_set1.h"
#include "drivers/rk220g/rk220g_calibration.h"
#include "drivers/rk220g/rk220g_state.h"
#include "tests/drivers/rk220g_calibration/rk220g_calibration_fixture.h"

namespace tolmarix {
namespace {

using ::testing::IsEmpty;
using testing::Gray9;
using testing::SaturatingAt;

constexpr uint8_t kUntouched = 0xEE;

class GrayCalibrationOld : public testing::Rk220gCalibrationTest {
public:
    using Rk220gCalibrationTest::FailNth;
    using Rk220gCalibrationTest::SensorFromScan;
    using Rk220gCalibrationTest::SheetGoneAtScan;

protected:
    // An RK220G in its grey-option mode with the shading correction off, so that the scan
    // reader's front lines are the sensor's less the cleared edge columns.
    sim::Rk220gScanner& OpenInGreyMode() {
        auto& s = OpenGrey();
        EXPECT_EQ(Cmd1_StartGrayCalibration(1, 1, 17), 1);
        EXPECT_EQ(VQ_SetGrayOption0(0), TOLMARIX_OK);
        bus.clear_transcript();
        return s;
    }
    int Run(uint32_t side) { return rk220g::RK220G_GrayCalibrationOld(&gain, &offset, side); }
    size_t Reads(uint8_t code) const { return RequestsOf(code, true).size(); }
    // Nothing stored, nothing ejected, 32 lines of 8 bits left set.
    void ExpectNothingStored() {
        EXPECT_THAT(RequestsOf(0x11, false), IsEmpty());
        EXPECT_THAT(RequestsOf(0x76, false), IsEmpty());
        EXPECT_THAT(RequestsOf(0xB1, false), IsEmpty());
        EXPECT_EQ(Ejects(), 0u);
        EXPECT_EQ(RequestsOf(0x62, false).back().value, 32);
        EXPECT_EQ(RequestsOf(0x63, false).back().value, 0);
        EXPECT_EQ(Config()[2], 170);
        EXPECT_EQ(Config()[3], 170);
    }
    void ExpectSavedOptions() {
        EXPECT_TRUE(std::equal(kGray.begin() + 1, kGray.end(), GrayOptions().begin() + 1));
    }
    uint8_t gain = kUntouched;
    uint8_t offset = kUntouched;
};

TEST_F(GrayCalibrationOld, FindsTheFrontsGainAndOffsetThroughTheScanReader) {
    auto& s = OpenInGreyMode();
    s.sensors[0] = SaturatingAt(20);
    ASSERT_EQ(Run(1), TOLMARIX_OK);
    EXPECT_EQ(gain, 20);
    EXPECT_EQ(offset, 133);
    // The last trial's options stay in the device: the older form starts bright and contrast at
    // 96 and does not switch grey option 0 on.
    EXPECT_EQ(GrayOptions(), (Gray9{0, 20, 133, 96, 96, 0x22, 0x42, 0x62, 0x82}));
    EXPECT_EQ(s.rk220.gray_option.stored[1], kGray[1]);
    // The scan reader cleared 24 edge columns of each front line: the sheet's columns 14 to
    // 1713 show from 24 to 1703.
    const auto& edges = rk220g::g_rk220g.sheet_edges.side[0];
    EXPECT_EQ(edges.start, 26);
    EXPECT_EQ(edges.end, 1701);
    // One status read before each of the 21 + 123 scans (no position test), one to start.
    EXPECT_EQ(Scans(), 21u + 123u);
    EXPECT_EQ(Reads(0x51), 1u + Scans());
    ExpectNothingStored();
}

TEST_F(GrayCalibrationOld, FindsBothSidesFromTwoSidedScans) {
    auto& s = OpenInGreyMode();
    s.sensors[0] = SaturatingAt(20);
    s.sensors[1] = SaturatingAt(24);
    ASSERT_EQ(Run(3), TOLMARIX_OK);
    EXPECT_EQ(gain, 20);
    EXPECT_EQ(offset, 133);
    EXPECT_EQ(GrayOptions(), (Gray9{0, 20, 133, 96, 96, 24, 133, 96, 96}));
    for (const auto& r : RequestsOf(0xC3, true)) EXPECT_EQ(r.value, 2);
    ExpectNothingStored();
}

TEST_F(GrayCalibrationOld, KeepsTheSheetEdgesOfAnEarlierCalibration) {
    auto& s = OpenInGreyMode();
    s.sensors[0] = SaturatingAt(20);
    rk220g::g_rk220g.sheet_edges.side[0] = {40, 1600, 1, 1};
    ASSERT_EQ(Run(0), TOLMARIX_OK);
    EXPECT_EQ(rk220g::g_rk220g.sheet_edges.side[0].start, 40);
    EXPECT_EQ(rk220g::g_rk220g.sheet_edges.side[0].end, 1600);
}

TEST_F(GrayCalibrationOld, RefusesNullPointersAndBadSidesBeforeSendingAnything) {
    OpenInGreyMode();
    EXPECT_EQ(rk220g::RK220G_GrayCalibrationOld(nullptr, &offset, 1), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rk220g::RK220G_GrayCalibrationOld(&gain, nullptr, 1), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(Run(2), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
}

struct OldFailureCase {
    const char* name;
    int result;
    void (*arrange)(GrayCalibrationOld&, sim::Rk220gScanner&);
    bool writes_values;  // the front's last trial values reach the caller
    bool restores;       // the saved grey options go back to the device
};

void PrintTo(const OldFailureCase& c, std::ostream* os) { *os << c.name; }

class OldFailure : public GrayCalibrationOld,
                   public ::testing::WithParamInterface<OldFailureCase> {};

// Failures answer their status instead of 0, so that a caller never takes values that were not
// found for found ones.
TEST_P(OldFailure, AnswersTheFailureAndWritesTheSavedOptionsBack) {
    const OldFailureCase& c = GetParam();
    auto& s = OpenInGreyMode();
    s.sensors[0] = SaturatingAt(20);
    c.arrange(*this, s);
    EXPECT_EQ(Run(1), c.result);
    if (c.writes_values) {
        EXPECT_EQ(gain, 20);
        EXPECT_EQ(offset, 127) << "the last offset of the second phase";
    } else {
        EXPECT_EQ(gain, kUntouched);
        EXPECT_EQ(offset, kUntouched);
    }
    if (c.restores) ExpectSavedOptions();
    EXPECT_THAT(RequestsOf(0x76, false), IsEmpty());
    EXPECT_EQ(Ejects(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    GrayCalibrationOld, OldFailure,
    ::testing::Values(
        OldFailureCase{"NoGainSaturates13", TOLMARIX_CALIBRATION_SEARCH,
                       [](GrayCalibrationOld&, sim::Rk220gScanner& s) {
                           s.sensors[0] = testing::Flat(200);
                       },
                       false, true},
        OldFailureCase{"NoOffsetReadsWhite14", TOLMARIX_CALIBRATION_VALUE,
                       [](GrayCalibrationOld& t, sim::Rk220gScanner&) {
                           t.SensorFromScan(21, 0, testing::Flat(100));
                       },
                       true, true},
        OldFailureCase{"SheetRemoved16", TOLMARIX_NO_SHEET,
                       [](GrayCalibrationOld& t, sim::Rk220gScanner&) { t.SheetGoneAtScan(30); },
                       false, true},
        OldFailureCase{"ScanStartFails4", TOLMARIX_DEVICE_ERROR,
                       [](GrayCalibrationOld& t, sim::Rk220gScanner&) {
                           t.FailNth(0xC3, true, 5);
                       },
                       false, true},
        OldFailureCase{"GreyOptionsUnreadable4", TOLMARIX_DEVICE_ERROR,
                       [](GrayCalibrationOld& t, sim::Rk220gScanner&) {
                           t.FailNth(0x10, true, 1);
                       },
                       false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix
