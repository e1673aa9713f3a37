// The RK220G's grey-option calibration (VQ_Calibration2 with a kind other than 0) against the
// simulated RK220G, whose calibration scans follow the grey options' gain and offset and, from
// the first shading level on, show the sheet at that level's grey through the front sensor's
// column response.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/shading_measurement.h"
#include "tests/drivers/rk220g_calibration/rk220g_calibration_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Gray9;
using testing::In;
using testing::Out;
using testing::SaturatingAt;
using Strings = std::vector<std::string>;

constexpr uint32_t kKind = 1;

// Tests that end with ExpectSettingsPutBack must call SetUpSettings first: it sets the 700 lines
// and records the size code that the closing check compares with.
class GrayCalibration : public testing::Rk220gCalibrationTest {
protected:
    // Requests 0x11 as (value, index).
    std::vector<std::pair<uint16_t, uint16_t>> GrayRequests() const {
        // Pairs keep transcript order, so a test can index them to check the sequence as well as
        // the content.
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const auto& r : RequestsOf(0x11, false)) out.emplace_back(r.value, r.index);
        return out;
    }
    // The stored shading table as signed corrections of level k.
    std::vector<int> StoredLevel(int k) {
        // Row k starts at byte k * 1728, so k runs from 0 to 15 for the first side. The cast to
        // int8_t brings back the sign: a stored byte of 0xFF reads as -1, not 255.
        const std::vector<uint8_t> table = grey().stored_shading_table();
        std::vector<int> out(1728);
        for (int c = 0; c < 1728; ++c) out[c] = static_cast<int8_t>(table[k * 1728 + c]);
        return out;
    }
    // The state every run past the preparation leaves.
    void ExpectSettingsPutBack() {
        EXPECT_EQ(Config()[2], 170);
        EXPECT_EQ(Config()[3], 170);
        // The grey options must end with option 0 at 1, after failures as well as after success.
        EXPECT_EQ(GrayOptions()[0], 1);
        const auto lines = RequestsOf(0x62, false);
        // Guards back() against an empty list. SetUpSettings cleared the transcript, so an entry
        // here can only have been sent since then, which shows that the calibration itself put the
        // line number back.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().value, 700);
        const auto bits = RequestsOf(0x63, false);
        ASSERT_FALSE(bits.empty());
        EXPECT_EQ(bits.back().value, bits_code_);
    }
    // The line number and pixel data size set before the calibration, as the device got them.
    void SetUpSettings() {
        ASSERT_EQ(VQ_SetLineNumber(700), TOLMARIX_OK);
        ASSERT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_OK);
        // The code is taken from what the device received rather than written down here, so the
        // later check holds whatever code the library sends for size 1.
        bits_code_ = RequestsOf(0x63, false).back().value;
        // Without this, the last 0x62 and 0x63 requests could be the ones sent just above, and the
        // check for restored settings would pass on its own setup.
        bus.clear_transcript();
    }
    uint16_t bits_code_ = 0;
};

// ---- preconditions -------------------------------------------------------------------------

TEST_F(GrayCalibration, RefusesSideCodesOtherThan0_1And3BeforeSendingAnything) {
    OpenGrey();
    for (const uint32_t side : {2u, 4u, 0xFFFFFFFFu})
        EXPECT_EQ(VQ_Calibration2(side, kKind), TOLMARIX_OUT_OF_RANGE) << side;
    EXPECT_THAT(Sent(), IsEmpty());
}

// The off state is tested with side 2, which is itself out of range: the answer is still
// TOLMARIX_SCANNER_OFF, so that check comes before the one on the side.
TEST_F(GrayCalibration, NeedsTheScannerOnAndASheet) {
    auto& s = OpenGrey();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration2(2, kKind), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // Clears status bits 4 to 8. The run then stops after a single status read and answers the
    // general device error, whereas a sheet lost midway answers TOLMARIX_NO_SHEET.
    s.state.status &= ~0x1F0u;
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Sent(), Strings{In(0x51, 4)});
}

TEST_F(GrayCalibration, UnreadableGreyOptionsAnswer4WithNothingWrittenAndSettingsPutBack) {
    OpenGrey();
    SetUpSettings();
    // The first read of the grey options fails, so there are no saved values to write back. That
    // is why no 0x10 write is expected here, unlike in the later failures, while 0xB4 and the two
    // settings still go out.
    FailNth(0x10, true, 1);
    EXPECT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x10, false), IsEmpty());
    EXPECT_THAT(RequestsOf(0x11, false), IsEmpty());
    EXPECT_THAT(RequestsOf(0xC3, true), IsEmpty());
    EXPECT_EQ(RequestsOf(0xB4, false).size(), 1u);
    EXPECT_EQ(RequestsOf(0x62, false).back().value, 700);
    EXPECT_EQ(RequestsOf(0x63, false).back().value, bits_code_);
}

// ---- success -------------------------------------------------------------------------------

struct SuccessCase {
    const char* name;
    uint32_t side;
    int gain;          // where the front saturates
    int level0;        // the grey of shading level 0
    // Option 0 comes first, then gain, offset, bright and contrast of the front, then the same
    // four of the back. In the front-only cases the back's four keep 0x22 to 0x82.
    Gray9 expected;    // the grey options the device ends with
    // One side takes 16 levels of 1728 columns, 27648 bytes, and two sides take 55296. Both fit in
    // 16 bits, so the cast to uint16_t in the length check loses nothing.
    uint32_t table;    // bytes of the stored table
};

void PrintTo(const SuccessCase& c, std::ostream* os) { *os << c.name; }

class Success : public GrayCalibration, public ::testing::WithParamInterface<SuccessCase> {};

// With the fine search's offsets on a sensor that reads white paper 255 at the gain found, the
// offset found is 133 (255 - 5 = 250).
TEST_P(Success, StoresTheRaisedGainTheShadingTableAndTheLevels) {
    const SuccessCase& c = GetParam();
    auto& s = OpenGrey();
    SetUpSettings();
    // Both sensors saturate at the same gain, so the two-sided case can expect equal values for
    // front and back.
    s.sensors[0] = SaturatingAt(c.gain);
    s.sensors[1] = SaturatingAt(c.gain);
    s.level_greys[0] = c.level0;
    ASSERT_EQ(VQ_Calibration2(c.side, kKind), TOLMARIX_OK);
    EXPECT_EQ(GrayOptions(), c.expected);
    // Checks the device's stored copy as well as the current options, since a gain that was only
    // set and not stored would pass the line above.
    EXPECT_EQ(s.rk220.gray_option.stored[1], c.expected[1]);
    EXPECT_EQ(s.rk220.shading_levels.current[0], c.level0);
    EXPECT_EQ(s.rk220.shading_levels.current[15], 199);
    const auto lengths = RequestsOf(0xB1, false);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0].value, static_cast<uint16_t>(c.table));
    EXPECT_THAT(Sent(), Contains(Out(0x76)));
    // The host's model is what the device stores, ready to correct scans.
    EXPECT_TRUE(rk220g::ShadingUsable());
    EXPECT_EQ(rk220g::g_rk220g_shading.model.levels[0], c.level0);
    EXPECT_EQ(Ejects(), 1u);
    ExpectSettingsPutBack();
}

// The gain stored is the one found plus a raise that depends on level 0's grey: 30 becomes 33 with
// level 0 at 25, but 36 with level 0 at 12. Contrast ends at 148 when only the front is calibrated
// and at 128 for both sides. Side 0 gives the same kind of result as side 1.
INSTANTIATE_TEST_SUITE_P(
    GrayCalibration, Success,
    ::testing::Values(
        SuccessCase{"FrontBrightLevel0", 1, 30, 25, {1, 33, 133, 127, 148, 0x22, 0x42, 0x62, 0x82},
                    27648},
        SuccessCase{"FrontDarkLevel0", 1, 30, 12, {1, 36, 133, 127, 148, 0x22, 0x42, 0x62, 0x82},
                    27648},
        SuccessCase{"Side0IsTheFront", 0, 20, 22, {1, 23, 133, 127, 148, 0x22, 0x42, 0x62, 0x82},
                    27648},
        SuccessCase{"BothSidesNoContrastRaise", 3, 20, 22, {1, 23, 133, 127, 128, 23, 133, 127, 128},
                    55296}),
    [](const auto& info) { return std::string(info.param.name); });

// The device sends full lines in a grey-option calibration whatever the resolution; the
// resolution is not touched.
TEST_F(GrayCalibration, ReadsFullLinesAt100Dpi) {
    auto& s = OpenGrey();
    ASSERT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    s.sensors[0] = SaturatingAt(20);
    // Cleared after the resolution is set, so that any 0xB6 found later would be the calibration's
    // own.
    bus.clear_transcript();
    ASSERT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_OK);
    EXPECT_EQ(GrayOptions()[1], 23);
    EXPECT_THAT(RequestsOf(0xB6, false), IsEmpty());
    EXPECT_EQ(g_imageDpi, 100);
}

TEST_F(GrayCalibration, SendsTheLevelAndPassRequestsInOrder) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    ASSERT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_OK);
    const auto requests = GrayRequests();
    // One start request, then nine for each of 16 levels: the level request and eight passes, 145
    // in total.
    ASSERT_EQ(requests.size(), 1u + 16u * 9u);
    EXPECT_EQ(requests[0], std::make_pair(uint16_t{0x90}, uint16_t{17}));
    // The index sent with each level's request. The sixteen add up to 199, the grey that level 15
    // ends with in the success cases.
    const uint16_t values[16] = {22, 12, 12, 11, 12, 12, 12, 10, 12, 12, 12, 12, 12, 11, 12, 13};
    for (int k = 0; k < 16; ++k) {
        // Level k's block starts at 1 + 9k: level 0 at 1, level 15 at 136, whose last pass is
        // entry 144. Within a block the passes alternate 0x10 and 0x90, four pairs in all.
        const size_t at = 1 + 9 * static_cast<size_t>(k);
        EXPECT_EQ(requests[at], std::make_pair(uint16_t{0x90}, values[k])) << k;
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(requests[at + 1 + p],
                      std::make_pair(uint16_t(p % 2 ? 0x90 : 0x10), uint16_t{1}))
                << k << " " << p;
    }
    // Each level's request and the start are followed by a settling pause.
    const Strings seen = Seen();
    // The count is exact, so a pause of this length after a pass request would fail the test too.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), testing::Pause(100)), 1 + 16);
}

TEST_F(GrayCalibration, MeasuresEachColumnsCorrectionAndStoresADeadColumnLimited) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    // Symmetric, so that the column order of the stream does not matter; columns 100 and 1627
    // read nothing at all.
    s.column_response.assign(1728, 0);
    // Gives responses from -3 to 3. Column 16 gets 16 % 7 - 3 = -1, so at grey 199 it reads 198
    // and needs +1; column 20 gets +3, reads 202 and needs -3.
    for (int c = 0; c < 1728; ++c) s.column_response[c] = std::min(c, 1727 - c) % 7 - 3;
    s.column_response[100] = s.column_response[1627] = -255;
    ASSERT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_OK);
    const std::vector<int> level15 = StoredLevel(15);
    const int value = s.rk220.shading_levels.current[15];
    for (const int c : {16, 17, 20, 500, 1711}) {
        const int seen = std::clamp(199 + s.column_response[c], 0, 255);
        EXPECT_EQ(level15[c], value - seen) << c;
    }
    // The column reads 0, so its full correction would be the whole level, about 199. Kept as a
    // plain byte, 199 would read back as -57 and darken the column.
    EXPECT_EQ(level15[100], 127) << "a correction past what a byte holds is limited, not wrapped";
    // Columns 0 to 15 and 1712 to 1727 lie outside the corrected span; one column of each end is
    // checked.
    EXPECT_EQ(level15[0], 0);
    EXPECT_EQ(level15[1712], 0);
}

// ---- failures ------------------------------------------------------------------------------

class Failure;

struct FailureCase {
    const char* name;
    int result;
    // A plain function pointer, so the lambdas in the table must not capture anything. They get
    // the fixture as an argument instead, which is why Failure is declared ahead of this struct.
    void (*arrange)(Failure&, sim::Rk220gScanner&);
    bool ejects;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make the fixture's helpers public, because the lambdas in the case table
// are not members and could not call them otherwise.
class Failure : public GrayCalibration, public ::testing::WithParamInterface<FailureCase> {
public:
    using GrayCalibration::FailNth;
    using GrayCalibration::SensorFromScan;
    using GrayCalibration::SheetGoneAtScan;
    // The change runs again before every scan from the given one on, not just once, so it must
    // bear repetition. A second call replaces the first, as the scanner holds a single hook.
    void Before(int scan, std::function<void(sim::Rk220gScanner&)> change) {
        auto& g = grey();
        g.before_calibration_scan = [&g, scan, change](int n) {
            if (n >= scan) change(g);
        };
    }
};

// 20 columns (and their mirror) that swing by 10 on every scan: no correction settles them.
void SwingColumns(sim::Rk220gScanner& g) {
    // An empty response has no elements to index, so it is first filled with zeros.
    if (g.column_response.empty()) g.column_response.assign(1728, 0);
    // The first call sets these columns to 10, the next to -10, then 10 again, so a correction
    // measured on one scan is off by 20 on the next. The mirror columns are 1508 to 1527 and do
    // not overlap these.
    for (int c = 200; c < 220; ++c)
        g.column_response[c] = g.column_response[1727 - c] = g.column_response[c] == 10 ? -10 : 10;
}

// Scans with the front saturating at gain 20: gains 0 to 20 (21 scans), offsets 255 down to 133
// (123 scans), then shading.
constexpr int kSearchScans = 21 + 123;

TEST_P(Failure, WritesTheSavedOptionsBackAndReloadsTheTables) {
    const FailureCase& c = GetParam();
    auto& s = OpenGrey();
    SetUpSettings();
    s.sensors[0] = SaturatingAt(20);
    // Runs after the normal sensor is set, so that a case can replace it.
    c.arrange(*this, s);
    EXPECT_EQ(VQ_Calibration2(1, kKind), c.result);
    Gray9 expected = kGray;
    // Option 0 is left out because it must end at 1 whatever was saved; ExpectSettingsPutBack
    // checks it.
    EXPECT_TRUE(std::equal(expected.begin() + 1, expected.end(), GrayOptions().begin() + 1));
    EXPECT_THAT(RequestsOf(0x76, false), IsEmpty());
    EXPECT_THAT(RequestsOf(0xB1, false), IsEmpty()) << "nothing stored";
    EXPECT_EQ(RequestsOf(0xB4, false).size(), 1u) << "the stored table loaded again";
    // Shading measurement may already have changed the host's model, so a level and one correction
    // are compared with the table the device had stored before.
    EXPECT_EQ(rk220g::g_rk220g_shading.model.levels[0], kLevels[0]);
    EXPECT_EQ(rk220g::g_rk220g_shading.model.corrections[3][40], 2);
    EXPECT_EQ(Ejects(), c.ejects ? 1u : 0u);
    ExpectSettingsPutBack();
}

INSTANTIATE_TEST_SUITE_P(
    GrayCalibration, Failure,
    ::testing::Values(
        FailureCase{"NoGainSaturates13", TOLMARIX_CALIBRATION_SEARCH,
                    [](Failure&, sim::Rk220gScanner& s) { s.sensors[0] = testing::Flat(200); },
                    true},
        FailureCase{"NoOffsetReadsWhite14", TOLMARIX_CALIBRATION_VALUE,
                    [](Failure& t, sim::Rk220gScanner&) {
                        // Gains 0 to 20 take the first 21 scans, so the gain search still succeeds
                        // and only the offset search meets a sensor that never reads white.
                        t.SensorFromScan(21, 0, testing::Flat(100));
                    },
                    true},
        FailureCase{"ScanStartFails4", TOLMARIX_DEVICE_ERROR,
                    [](Failure& t, sim::Rk220gScanner&) { t.FailNth(0xC3, true, 5); }, true},
        FailureCase{"GreyWriteFails4", TOLMARIX_DEVICE_ERROR,
                    [](Failure& t, sim::Rk220gScanner&) { t.FailNth(0x10, false, 4); }, true},
        FailureCase{"StatusUnreadableMidway4", TOLMARIX_DEVICE_ERROR,
                    [](Failure& t, sim::Rk220gScanner&) { t.FailNth(0x51, true, 10); }, true},
        FailureCase{"OffThePositionSensor16", TOLMARIX_NO_SHEET,
                    [](Failure& t, sim::Rk220gScanner&) {
                        // Scan 30 falls in the offset search. Only the position bits go, so the
                        // sheet is still ejected, unlike in the next case, where it has been
                        // removed.
                        t.Before(30, [](sim::Rk220gScanner& g) {
                            g.state.status &= ~testing::kScanPosition;
                        });
                    },
                    true},
        FailureCase{"SheetRemovedDuringShading16", TOLMARIX_NO_SHEET,
                    [](Failure& t, sim::Rk220gScanner&) { t.SheetGoneAtScan(kSearchScans + 3); },
                    false},
        FailureCase{"LevelNeverConverges4", TOLMARIX_DEVICE_ERROR,
                    [](Failure& t, sim::Rk220gScanner&) {
                        t.Before(kSearchScans + 8, SwingColumns);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrayCalibration, ANonConvergingLevelStopsAfter128RefinementScans) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    s.before_calibration_scan = [&s](int n) {
        if (n >= kSearchScans + 8) SwingColumns(s);
    };
    EXPECT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_DEVICE_ERROR);
    // 144 search scans, 8 shading scans before the swinging starts, then 128 more: 280. The limit
    // is what ends the run, since the swinging columns never settle.
    EXPECT_EQ(s.calibration_scans(), kSearchScans + 8 + 128);
}

TEST_F(GrayCalibration, ATableTheDeviceDidNotStoreIsNoSuccess) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    // The searches and the measurement are left to succeed; the failing 0x97 request alone must
    // turn the result into an error and bring the old options back.
    FailNth(0x97, false, 1);
    EXPECT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(std::equal(kGray.begin() + 1, kGray.end(), GrayOptions().begin() + 1))
        << "the options from before written back";
    EXPECT_EQ(GrayOptions()[0], 1);
}

TEST_F(GrayCalibration, AFailedReloadLeavesScansUncorrected) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    SheetGoneAtScan(kSearchScans + 3);
    FailNth(0xB4, false, 1);
    // The answer stays that of the first failure, the missing sheet; the failed reload does not
    // replace it.
    EXPECT_EQ(VQ_Calibration2(1, kKind), TOLMARIX_NO_SHEET);
    EXPECT_EQ(GrayOptions()[0], 1);
    // With every level at 0, any corrected pixel is at or above the top level and becomes 255, so
    // the model must be marked unusable instead of being applied.
    EXPECT_FALSE(rk220g::ShadingUsable()) << "a cleared model would turn every pixel white";
}

}  // namespace
}  // namespace tolmarix
