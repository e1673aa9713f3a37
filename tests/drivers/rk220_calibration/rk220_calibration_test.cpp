// The RK220's calibration through VQ_Calibration, against the simulated scanner whose sensors
// answer the gain and offset the driver sets: what the device receives, the ADC values it ends
// with, and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drivers/rk220/rk220_calibration.h"
#include "drivers/shared/working_storage.h"
#include "tests/drivers/rk220_calibration/calibration_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Adc4;
using testing::Flat;
using testing::In;
using testing::Out;
using testing::Pause;
using testing::SaturatingAt;
using Strings = std::vector<std::string>;

// Runs whole calibrations and checks the order of the requests, the values left in the device and
// the answer. A run saves the settings and both sides' values, sends the paper request, raises the
// gain from 0 until the sheet saturates, then tries offsets until it reads white, stores the
// result, ejects and puts the settings back. A trial is a paper test, a write of the values and a
// scan, so the number of writes or scans tells where a run stopped. A run that fails after saving
// the values writes them back.
class Rk220Calibration : public testing::CalibrationTest {};

// ---- preconditions -------------------------------------------------------------------------

struct PreconditionCase {
    const char* name;
    uint8_t major;
    bool on;
    bool sheet;
    // 1 is the front, 2 the back and 3 both; 0 and 4 are refused.
    uint32_t side;
    bool status_fails;
    int result;
    Strings sent;
};

void PrintTo(const PreconditionCase& c, std::ostream* os) { *os << c.name; }

class Preconditions : public testing::CalibrationTest,
                      public ::testing::WithParamInterface<PreconditionCase> {};

// A case with two faults shows which test comes first: scanner, then version byte, then side, then
// sheet. The sheet test is the first to ask the device, so the earlier refusals send nothing.
TEST_P(Preconditions, AnswerInTheirOrderWithNoSettingChanged) {
    const PreconditionCase& c = GetParam();
    auto& s = OpenWithSheet(c.major);
    // Clears the whole group of paper bits, 4 to 8, and not just the one OpenWithSheet() sets.
    if (!c.sheet) s.state.status &= ~0x1F0u;
    if (!c.on) {
        ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    }
    if (c.status_fails) FailRequest(0x51, true);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(c.side), c.result);
    EXPECT_THAT(Sent(), ElementsAreArray(c.sent));
    EXPECT_THAT(bus.events(sim::Op::Sleep), IsEmpty());
}

const Strings kStatusRead = {In(0x51, 4)};

INSTANTIATE_TEST_SUITE_P(
    Calls, Preconditions,
    ::testing::Values(
        PreconditionCase{"ScannerOff", 0xE2, false, true, 1, false, TOLMARIX_SCANNER_OFF, {}},
        PreconditionCase{"ScannerOffBeforeABadSide", 0xE2, false, true, 0, false,
                         TOLMARIX_SCANNER_OFF, {}},
        PreconditionCase{"VersionByte139", 0x8B, true, true, 1, false, TOLMARIX_NOT_SUPPORTED, {}},
        PreconditionCase{"VersionBeforeABadSide", 0x8B, true, true, 4, false,
                         TOLMARIX_NOT_SUPPORTED, {}},
        PreconditionCase{"Side0", 0xE2, true, true, 0, false, TOLMARIX_DEVICE_ERROR, {}},
        PreconditionCase{"Side4", 0xE2, true, true, 4, false, TOLMARIX_DEVICE_ERROR, {}},
        PreconditionCase{"BadSideBeforeNoSheet", 0x88, true, false, 4, false,
                         TOLMARIX_DEVICE_ERROR, {}},
        PreconditionCase{"NoSheet", 0xE2, true, false, 3, false, TOLMARIX_DEVICE_ERROR,
                         kStatusRead},
        PreconditionCase{"StatusUnread", 0xE2, true, true, 3, true, TOLMARIX_DEVICE_ERROR,
                         kStatusRead}));

// ---- a whole calibration -------------------------------------------------------------------

TEST_F(Rk220Calibration, SendsThePreparationOneTrialPerValueTheStoreAndTheEndSequence) {
    auto& s = OpenWithSheet();
    // Saturated at gain 0 and still white at offset 255: one trial in each search.
    s.sensors[0] = SaturatingAt(0, 377);
    // The calibration sends the resolution's requests twice, during the preparation and at the
    // end, so they are recorded from the call itself and used in both places.
    const Strings resolution = SentBy([] { VQ_SetImageDPI(200); });
    // The preparation sends the configuration, motor speed and LED brightness that the device
    // already holds, so they are noted beforehand. The LED word has the brightness in its high
    // byte and 1 in its low byte.
    const Adc4 config = s.group(sim::rk220_block::kConfig);
    const uint16_t motor = s.motor_speed();
    const uint16_t led_dir = static_cast<uint16_t>(s.led_bright() << 8 | 1);
    const uint16_t lines = s.state.line_number;
    bus.clear_transcript();

    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);

    Strings expected = {In(0x51, 4), In(0x56, 1), Out(0x63, 0)};
    expected.insert(expected.end(), resolution.begin(), resolution.end());
    // After the two trials the found values are sent once more as request 0x60, and request 0x76
    // has a 0x71 on each side. The offset stays 255 here instead of moving up by 2, since 257 does
    // not fit in a byte.
    const Strings rest = {
        In(0x55, 2), Out(0x62, 32), In(0x52, 16), In(0x52, 16),  // both sides saved
        In(0x52, 16), Out(0x65, motor, led_dir), Out(0xC2, 0), Pause(100),
        In(0x51, 4), In(0x52, 16),
        Out(0x64, static_cast<uint16_t>(config[0] << 8 | config[1]),
            static_cast<uint16_t>(config[2] << 8 | config[3])),
        Out(0x71),
        In(0x51, 4), Out(0x60, 0x0000, 0x00FF), In(0xC3, 2, 0),  // gain 0
        In(0x51, 4), Out(0x60, 0x00FF, 0x00FF), In(0xC3, 2, 0),  // offset 255
        Out(0x60, 0x00FF, 0x00FF), Out(0x71), Out(0x76), Out(0x71),
        In(0x51, 4), Out(0x72, 0, 0), Pause(500), Out(0x62, lines), Out(0x63, 0)};
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), resolution.begin(), resolution.end());
    EXPECT_THAT(Seen(), ElementsAreArray(expected));

    // Each calibration scan is one block of 32 front lines of 1728 pixels, read at once.
    for (const auto& read : bus.events(sim::Op::Read)) EXPECT_EQ(read.length, 2u + 32 * 1728);
    EXPECT_EQ(bus.events(sim::Op::Read).size(), 2u);
    ExpectFront({0, 255, 0, 255});
    EXPECT_EQ(s.state.calibration_saves, 1);
    const AdcParamBlock& cache = rk220::g_rk220.adc;
    // The driver's own copy must agree with what the device was given.
    EXPECT_EQ(Adc4({cache.Adc_gain0, cache.Adc_offset0, cache.Adc_bright0, cache.Adc_contrast0}),
              Adc4({0, 255, 0, 255}));
}

// ---- what the searches find ----------------------------------------------------------------

struct FoundCase {
    const char* name;
    uint8_t major, minor;
    sim::SensorResponse sensor;
    // Needed to reach the second phase: a sheet bright enough to saturate already reads white at
    // one of the first phase's offsets.
    std::optional<sim::SensorResponse> after_gain_search;  // the sheet dims from then on
    uint8_t gain, offset;                                   // what the front ends with
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

class Found : public testing::CalibrationTest, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(Found, TheFrontStoresItsGainAndAdjustedOffsetWithBright0AndContrast255) {
    const FoundCase& c = GetParam();
    auto& s = OpenWithSheet(c.major, c.minor);
    s.sensors[0] = c.sensor;
    // Scans count from 0, so gains 0 to 20 use scans 0 to 20 and scan 21 is the first offset
    // trial.
    if (c.after_gain_search) SensorFromScan(21, 0, *c.after_gain_search);  // gains 0 to 20 first
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    EXPECT_EQ(Front(), Adc4({c.gain, c.offset, 0, 255}));
    EXPECT_EQ(StoredFront(), Adc4({c.gain, c.offset, 0, 255}));
    EXPECT_EQ(Back(), kBack);
    EXPECT_THAT(Writes(0x61), IsEmpty());
    // The gain search tried 0 to 20 in order.
    const std::vector<Adc4> writes = Writes(0x60);
    ASSERT_GE(writes.size(), 21u);
    for (uint8_t g = 0; g <= 20; ++g) EXPECT_EQ(writes[g], Adc4({g, 0, 0, 255}));
}

// An offset above 128 darkens by offset - 128. A level of 325 may lose 75 and still be 250: 207
// takes away 79 and fails, 203 takes away 75 and passes, and the step of 2 makes it 205. In the
// fine search a level of 322 passes at 200, which becomes gain 25 and offset 200 - 35 = 165. From
// 0 up an offset brightens: 242 + 8 = 250 is found at 8 and stored as 6.
INSTANTIATE_TEST_SUITE_P(
    Searches, Found,
    ::testing::Values(
        // Coarse: 255, 251, ... 131, then 0, 4, ... 124; + 2 or - 2 once found.
        FoundCase{"CoarseAt203", 0xE2, 0x10, SaturatingAt(20, 325), {}, 20, 205},
        FoundCase{"CoarseAt255", 0xE2, 0x10, SaturatingAt(20, 377), {}, 20, 255},
        FoundCase{"CoarseAt131", 0xE2, 0x10, SaturatingAt(20), {}, 20, 133},
        FoundCase{"CoarseSecondPhaseAt8", 0xE2, 0x10, SaturatingAt(20), Flat(242), 20, 6},
        FoundCase{"CoarseSecondPhaseAt0", 0xE2, 0x10, SaturatingAt(20), Flat(250), 20, 0},
        FoundCase{"CoarseOnEarlyFirmware", 0x8A, 0, SaturatingAt(20, 325), {}, 20, 205},
        // Fine: 255 down to 128, then 0 up to 127; the first phase raises the gain by 5 and
        // lowers an offset of 163 or more by 35.
        FoundCase{"FineAt200", 0xE2, 0x11, SaturatingAt(20, 322), {}, 25, 165},
        FoundCase{"FineAt163", 0xE2, 0x11, SaturatingAt(20, 285), {}, 25, 128},
        FoundCase{"FineAt162", 0xE2, 0x11, SaturatingAt(20, 284), {}, 25, 162},
        FoundCase{"FineAt150", 0xE3, 0x15, SaturatingAt(20, 272), {}, 25, 150},
        FoundCase{"FineSecondPhaseAt40", 0xE2, 0x11, SaturatingAt(20), Flat(210), 20, 40}));

struct SearchCase {
    const char* name;
    uint8_t major, minor;
    bool fine;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class OffsetSearch : public testing::CalibrationTest,
                     public ::testing::WithParamInterface<SearchCase> {};

// Byte 137 is odd, but its word with a second byte of 0 is even, so it gets the coarse search. The
// second offset tried, 254 or 251, tells the two searches apart.
TEST_P(OffsetSearch, IsFineOnOddWordFirmwareAndCoarseOnEveryOther) {
    const SearchCase& c = GetParam();
    OpenWithSheet(c.major, c.minor);
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    const std::vector<Adc4> writes = Writes(0x60);
    ASSERT_GE(writes.size(), 23u);
    EXPECT_EQ(writes[21][1], 255);  // the offset search begins after gains 0 to 20
    EXPECT_EQ(writes[22][1], c.fine ? 254 : 251);
    // Both searches end at offset 133 by different routes, on a level of 255 that may lose 5. The
    // coarse one goes from 135, which takes 7, to 131 and adds 2. The fine one stops at 133
    // itself, which is below the 163 from which 35 is taken off, and raises the gain by 5.
    EXPECT_EQ(Front(), c.fine ? Adc4({25, 133, 0, 255}) : Adc4({20, 133, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Firmware, OffsetSearch,
                         ::testing::Values(SearchCase{"Byte136", 0x88, 0, false},
                                           SearchCase{"Byte137", 0x89, 0, false},
                                           SearchCase{"Byte138", 0x8A, 0, false},
                                           SearchCase{"Byte140", 0x8C, 0, false},
                                           SearchCase{"Byte226EvenWord", 0xE2, 0x10, false},
                                           SearchCase{"Byte226OddWord", 0xE2, 0x11, true},
                                           SearchCase{"Byte227OddWord", 0xE3, 0x15, true},
                                           SearchCase{"Byte227EvenWord", 0xE3, 0x16, false}));

// ---- sides ---------------------------------------------------------------------------------

TEST_F(Rk220Calibration, BothSidesEachSearchOnUntilTheirOwnGainIsFound) {
    auto& s = OpenWithSheet();
    // The sides share each scan but search for themselves: from gain 11 on the front is no longer
    // written while the back goes on to 14.
    s.sensors[0] = SaturatingAt(10);
    s.sensors[1] = SaturatingAt(14);
    ASSERT_EQ(VQ_Calibration(3), TOLMARIX_OK);

    // Gain trials: the front 0 to 10, the back 0 to 14; then offsets 255 down to 131.
    std::vector<Adc4> front, back;
    for (uint8_t g = 0; g <= 10; ++g) front.push_back({g, 0, 0, 255});
    for (uint8_t g = 0; g <= 14; ++g) back.push_back({g, 0, 0, 255});
    // 255 down to 131 in steps of 4 is 32 offsets, and 131 is where both sides read white, so they
    // finish on the same scan.
    for (int o = 255; o >= 131; o -= 4) {
        front.push_back({10, static_cast<uint8_t>(o), 0, 255});
        back.push_back({14, static_cast<uint8_t>(o), 0, 255});
    }
    front.push_back({10, 133, 0, 255});  // stored
    back.push_back({14, 133, 0, 255});
    EXPECT_THAT(Writes(0x60), ElementsAreArray(front));
    EXPECT_THAT(Writes(0x61), ElementsAreArray(back));
    ExpectFront({10, 133, 0, 255});
    ExpectBack({14, 133, 0, 255});
    // Every scan reads both sides.
    EXPECT_THAT(RequestsOf(0xC3, true), Each(::testing::Field(&sim::Request::value, 2)));
    // One scan serves both sides, so the longer gain search sets the count: 15 for gains 0 to 14,
    // not 11 + 15.
    EXPECT_EQ(Scans(), 15u + 32u);
    for (const auto& read : bus.events(sim::Op::Read)) EXPECT_EQ(read.length, 2u + 64 * 1728);
}

TEST_F(Rk220Calibration, TheBackAloneIsWrittenWithItsOwnRequestAndScannedTwoSided) {
    auto& s = OpenWithSheet();
    s.sensors[0] = Flat(0);  // the front never saturates, and nobody asks it to
    s.sensors[1] = SaturatingAt(14);
    ASSERT_EQ(VQ_Calibration(2), TOLMARIX_OK);
    EXPECT_THAT(Writes(0x60), IsEmpty());
    EXPECT_EQ(Writes(0x61).front(), Adc4({0, 0, 0, 255}));
    ExpectBack({14, 133, 0, 255});
    ExpectFront(kFront);
    // Value 1 marks a scan for the back alone, which still transfers the 64 lines of both sides.
    EXPECT_THAT(RequestsOf(0xC3, true), Each(::testing::Field(&sim::Request::value, 1)));
    for (const auto& read : bus.events(sim::Op::Read)) EXPECT_EQ(read.length, 2u + 64 * 1728);
}

// ---- settings put back ---------------------------------------------------------------------

TEST_F(Rk220Calibration, PutsTheLineNumberPixelSizeAndResolutionBack) {
    auto& s = OpenWithSheet();
    // Values unlike the 32 lines and the pixel format 0 of the trials, so that a setting left
    // behind would show.
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetImageDPI(158), TOLMARIX_OK);
    const Strings resolution = SentBy([] { VQ_SetImageDPI(158); });
    bus.clear_transcript();
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);

    Strings tail = {Out(0x62, 500), Out(0x63, 1)};
    tail.insert(tail.end(), resolution.begin(), resolution.end());
    const Strings sent = Sent();
    // The tail is cut out by counting back from sent.end(), which needs at least that many
    // requests.
    ASSERT_GE(sent.size(), tail.size());
    EXPECT_THAT(Strings(sent.end() - static_cast<std::ptrdiff_t>(tail.size()), sent.end()),
                ElementsAreArray(tail));
    EXPECT_EQ(s.state.line_number, 500);
    EXPECT_EQ(s.state.pixel_size, 1);
    EXPECT_EQ(s.state.dpi, 158);
    // The driver keeps its own copies, and these must go back together with the device's.
    EXPECT_EQ(rk220::g_rk220.line_number, 500);
    EXPECT_EQ(rk220::g_rk220.pixel_format, 1);
    EXPECT_EQ(g_imageDpi, 158);
    // At 158 DPI the calibration lines have 1728 pixels.
    for (const auto& read : bus.events(sim::Op::Read)) EXPECT_EQ(read.length, 2u + 32 * 1728);
}

class HundredDpi : public testing::CalibrationTest,
                   public ::testing::WithParamInterface<uint8_t> {};

TEST_P(HundredDpi, ReadsLinesOf864PixelsOnEveryFirmware) {
    OpenWithSheet(GetParam());
    ASSERT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    bus.clear_transcript();
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    EXPECT_EQ(Front()[0], 20);
    for (const auto& read : bus.events(sim::Op::Read)) EXPECT_EQ(read.length, 2u + 32 * 864);
    EXPECT_EQ(g_imageDpi, 100);
}

INSTANTIATE_TEST_SUITE_P(Firmware, HundredDpi, ::testing::Values(0x8A, 0xE2));

TEST_F(Rk220Calibration, ClearsTheEdgesOfAnEarlierCalibration) {
    auto& s = OpenWithSheet();
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    // A narrower sheet: the earlier edges would take dark columns for paper that stays dark.
    s.sheet = sim::CalibrationSheet(300, 1400);
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    const shared::SheetEdges::Side& e = rk220::g_rk220.sheet_edges.side[0];
    // The record mirrors the sheet: sheet column 1400 is record column 327, and two columns inside
    // is 329; sheet column 300 gives 1427 and then 1425.
    EXPECT_EQ(e.start, 1727 - 1400 + 2);
    EXPECT_EQ(e.end, 1727 - 300 - 2);
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(Rk220Calibration, WithTheMotorRunningTheFirstScanFailsAndTheSavedValuesGoBack) {
    OpenWithSheet();
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    // The scan refuses to start while the motor runs, which counts as a failed trial of the gain
    // search; the values for gain 0 had gone out by then.
    EXPECT_EQ(VQ_Calibration(3), TOLMARIX_CALIBRATION_SEARCH);
    EXPECT_EQ(Scans(), 0u);
    EXPECT_THAT(Writes(0x60), ElementsAre(Adc4{0, 0, 0, 255}, kFront));
    EXPECT_THAT(Writes(0x61), ElementsAre(Adc4{0, 0, 0, 255}, kBack));
    ExpectSavedValues();
    // The back goes back first, so that the front's store request stores both as they were.
    const Strings sent = Sent();
    const auto back = std::find(sent.begin(), sent.end(), Out(0x61, 0x3214, 0x8286));
    // Makes sure that back + 1 and back + 2 exist, also when the request was not found.
    ASSERT_GE(std::distance(back, sent.end()), 3);
    EXPECT_EQ(*(back + 1), Out(0x60, 0x3012, 0x8084));
    EXPECT_EQ(*(back + 2), Out(0x71));
    EXPECT_EQ(Ejects(), 0u);  // the eject too waits for the motor
    EXPECT_EQ(scanner().state.line_number, 9999);
}

TEST_F(Rk220Calibration, ASheetThatNeverSaturatesEndsTheGainSearchAfterGain63) {
    auto& s = OpenWithSheet();
    s.sensors[0] = {100, 2, 1};  // 226 at gain 63
    EXPECT_EQ(VQ_Calibration(1), TOLMARIX_CALIBRATION_VALUE);
    // Gains 0 to 63 are 64 trials, and no offset trial follows.
    EXPECT_EQ(Scans(), 64u);
    EXPECT_EQ(Writes(0x60)[63], Adc4({63, 0, 0, 255}));
    ExpectSavedValues();
    EXPECT_EQ(Ejects(), 1u);
    EXPECT_EQ(s.state.calibration_saves, 0);
}

class NeverWhite : public testing::CalibrationTest,
                   public ::testing::WithParamInterface<SearchCase> {};

TEST_P(NeverWhite, ASheetWithADarkStripeRunsBothOffsetPhasesOutAndAnswers14) {
    auto& s = OpenWithSheet(GetParam().major, GetParam().minor);
    // Dark columns do not spoil the saturation, but keep the sheet from reading white.
    auto sheet = sim::CalibrationSheet(testing::kSheetFirst, testing::kSheetLast);
    // Five dark columns in a span of 1711 - 16 = 1695 leave 1690 white, and 1693 are needed.
    for (int y = 0; y < sheet->front.height; ++y)
        for (int x = 800; x < 805; ++x) sheet->front.at(x, y) = 0;
    s.sheet = sheet;
    EXPECT_EQ(VQ_Calibration(1), TOLMARIX_CALIBRATION_VALUE);
    // After the 21 gain trials the coarse search has 32 offsets in each phase and the fine one
    // 128.
    EXPECT_EQ(Scans(), 21u + (GetParam().fine ? 256u : 64u));
    ExpectSavedValues();
    EXPECT_EQ(Ejects(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Searches, NeverWhite,
                         ::testing::Values(SearchCase{"Coarse", 0xE2, 0x10, false},
                                           SearchCase{"Fine", 0xE2, 0x11, true}));

struct GoneCase {
    const char* name;
    int scan;  // the sheet leaves before this calibration scan
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class SheetGone : public testing::CalibrationTest,
                  public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SheetGone, Answers16WithTheSavedValuesBackNoEjectAndTheSettingsRestored) {
    OpenWithSheet();
    ASSERT_EQ(VQ_SetLineNumber(700), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_OK);
    bus.clear_transcript();
    SheetGoneAtScan(GetParam().scan);
    EXPECT_EQ(VQ_Calibration(3), TOLMARIX_NO_SHEET);
    // The scan the sheet left before still ran; the next trial's paper test ends the search.
    EXPECT_EQ(Scans(), static_cast<size_t>(GetParam().scan) + 1);
    ExpectSavedValues();
    // Without a sheet there is nothing to eject, yet the pause of 500 and the settings that follow
    // the eject still come.
    EXPECT_EQ(Ejects(), 0u);
    EXPECT_EQ(scanner().state.line_number, 700);
    EXPECT_EQ(scanner().state.pixel_size, 2);
    EXPECT_EQ(scanner().state.dpi, 200);
    EXPECT_EQ(bus.events(sim::Op::Sleep).back().length, 500u);
}

// With the gain found at 20, scans 0 to 20 belong to the gain search, so scan 5 tries gain 5 and
// scan 30 is the tenth offset trial.
INSTANTIATE_TEST_SUITE_P(Moments, SheetGone,
                         ::testing::Values(GoneCase{"InTheGainSearch", 5},
                                           GoneCase{"InTheOffsetSearch", 30}));

TEST_F(Rk220Calibration, ASheetGoneWithThePaperRequestAnswers16BeforeAnyTrial) {
    auto& s = OpenWithSheet();
    // The sheet is there for the first status read and gone by the one after the paper request, so
    // the run passes its precondition and stops at the second paper test.
    s.on_out(0xC2, [&s](const sim::Request&) {
        s.state.status &= ~0x1F0u;
        return true;
    });
    EXPECT_EQ(VQ_Calibration(1), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Scans(), 0u);
    // Both sides were saved, so both are written back although the front alone was asked for.
    EXPECT_THAT(Writes(0x60), ElementsAre(kFront));
    EXPECT_THAT(Writes(0x61), ElementsAre(kBack));
    EXPECT_THAT(RequestsOf(0x64, false), IsEmpty());  // the configuration comes after the test
    EXPECT_EQ(Ejects(), 0u);
}

struct FailureCase {
    const char* name;
    uint8_t code;
    bool in;
    int nth;
    int result;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DeviceFailure : public testing::CalibrationTest,
                      public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceFailure, MidWayEndsTheCalibrationWithTheSavedValuesBack) {
    const FailureCase& c = GetParam();
    OpenWithSheet();
    FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(VQ_Calibration(1), c.result);
    ExpectSavedValues();
    EXPECT_EQ(Ejects(), 1u);
    EXPECT_EQ(scanner().state.line_number, 9999);
    EXPECT_EQ(scanner().state.calibration_saves, 0);
}

// The step that fails decides the answer: a gain trial gives the search code, an offset trial the
// value code, and a status read or the store a device error. Two status reads come before the
// trials, so the tenth belongs to trial 8, gain 7. 21 gains and 32 offsets make 53 writes, which
// leaves write 54 to the store.
INSTANTIATE_TEST_SUITE_P(
    Requests, DeviceFailure,
    ::testing::Values(
        // Trials 1 to 21 are gains 0 to 20, trial 22 on offsets.
        FailureCase{"GainTrialWrite", 0x60, false, 5, TOLMARIX_CALIBRATION_SEARCH},
        FailureCase{"GainTrialScan", 0xC3, true, 3, TOLMARIX_CALIBRATION_SEARCH},
        FailureCase{"OffsetTrialWrite", 0x60, false, 25, TOLMARIX_CALIBRATION_VALUE},
        FailureCase{"OffsetTrialScan", 0xC3, true, 30, TOLMARIX_CALIBRATION_VALUE},
        // The third status read is the first trial's paper test.
        FailureCase{"StatusReadInTheSearch", 0x51, true, 10, TOLMARIX_DEVICE_ERROR},
        // The store: the found values (after 53 trials) and request 0x76.
        FailureCase{"FoundValuesNotTaken", 0x60, false, 54, TOLMARIX_DEVICE_ERROR},
        FailureCase{"CalibrationNotStored", 0x76, false, 1, TOLMARIX_DEVICE_ERROR}));

TEST_F(Rk220Calibration, AFailedFrontWriteEndsATwoSidedGainSearch) {
    OpenWithSheet();
    FailNth(0x60, false, 3);
    EXPECT_EQ(VQ_Calibration(3), TOLMARIX_CALIBRATION_SEARCH);
    // Gains 0 and 1 went out for both sides; gain 2 reached neither the back nor a scan.
    EXPECT_EQ(Scans(), 2u);
    EXPECT_THAT(Writes(0x61), ElementsAre(Adc4{0, 0, 0, 255}, Adc4{1, 0, 0, 255}, kBack));
    ExpectSavedValues();
}

TEST_F(Rk220Calibration, AFailedBlockReadIsJudgedAsADarkImage) {
    OpenWithSheet();
    // The read of the scan at gain 20 takes the block from the pipe but fails.
    sim::Fault fault;
    fault.match.op = sim::Op::Read;
    fault.nth = 21;
    fault.action = sim::FaultAction::PartialFail;
    // The full length of the block, so that the pipe is empty again and the next scan does not
    // begin with old lines.
    fault.bytes = 2 + 32 * 1728;
    bus.inject(fault);
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    // Gain 21 reads 260: the coarse search finds offset 135 (magnitude 7), stored as 137.
    ExpectFront({21, 137, 0, 255});
}

TEST_F(Rk220Calibration, StorageForTheScanThatCannotBeHadStartsNoScan) {
    OpenWithSheet();
    shared::LimitWorkingStorageForTests(1024);
    // The storage is asked for before request 0xC3 goes out, so the first gain trial fails with no
    // scan begun.
    EXPECT_EQ(VQ_Calibration(1), TOLMARIX_CALIBRATION_SEARCH);
    EXPECT_EQ(Scans(), 0u);
    ExpectSavedValues();
}

struct StartCase {
    const char* name;
    uint8_t code;
    int nth;
    // A setting is put back once it has been read and changed; one whose read failed has no old
    // value to put back.
    bool restores_pixel_size, restores_resolution, restores_line_number;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class UnreadSetting : public testing::CalibrationTest,
                      public ::testing::WithParamInterface<StartCase> {};

TEST_P(UnreadSetting, Answers4WithNoAdcValueWrittenAndWhatWasSavedPutBack) {
    const StartCase& c = GetParam();
    OpenWithSheet();
    ASSERT_EQ(VQ_SetLineNumber(700), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_OK);
    bus.clear_transcript();
    FailNth(c.code, true, c.nth);
    EXPECT_EQ(VQ_Calibration(1), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Writes(0x60), IsEmpty());
    EXPECT_THAT(Writes(0x61), IsEmpty());
    EXPECT_EQ(Scans(), 0u);
    // The run ends with the eject even though it stopped before the paper request.
    EXPECT_EQ(Ejects(), 1u);
    const Strings sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0x63, 2)), c.restores_pixel_size ? 1 : 0);
    // Twice means once in the preparation and once at the end. A failed read of the pixel size
    // stops the run before the first, and then there is no resolution to put back.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0xB6, 200)),
              c.restores_resolution ? 2 : 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0x62, 700)), c.restores_line_number ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, UnreadSetting,
    ::testing::Values(StartCase{"PixelDataSize", 0x56, 1, false, false, false},
                      StartCase{"LineNumber", 0x55, 1, true, true, false},
                      // The resolution reads the block once; then the front, then the back.
                      StartCase{"FrontAdcValues", 0x52, 2, true, true, true},
                      StartCase{"BackAdcValues", 0x52, 3, true, true, true}));

// ---- the variant of another driver ---------------------------------------------------------

int g_corrections_off = 0;
// The counters live outside the test because the variant's operations here are plain functions
// without access to the fixture.
int g_ejects = 0;
// Sends nothing, so that a request 0xB6 in the transcript would point to the RK220's own
// operation.
int SetDpi(int) { return TOLMARIX_OK; }
int Eject(uint32_t) { return ++g_ejects, TOLMARIX_OK; }
void CorrectionOff() { ++g_corrections_off; }

// The bad side and the missing sheet get codes other than the device error that VQ_Calibration()
// answers for both.
constexpr rk220::Variant kOther{.calibration_bad_side = TOLMARIX_NOT_SUPPORTED,
                                .calibration_no_sheet = TOLMARIX_NO_SHEET,
                                .set_image_dpi = SetDpi,
                                .eject = Eject,
                                .correction_off = CorrectionOff};

TEST_F(Rk220Calibration, AVariantAnswersItsOwnCodesAndSwitchesItsCorrectionOffTwice) {
    g_corrections_off = g_ejects = 0;  // counted from this test on, also when it runs again
    auto& s = OpenWithSheet();
    EXPECT_EQ(rk220::CalibrateAdc(4, rk220::g_rk220, kOther), TOLMARIX_NOT_SUPPORTED);
    s.state.status &= ~0x1F0u;
    EXPECT_EQ(rk220::CalibrateAdc(1, rk220::g_rk220, kOther), TOLMARIX_NO_SHEET);
    EXPECT_EQ(g_corrections_off, 0);

    s.state.status |= testing::kSheetIn;
    EXPECT_EQ(rk220::CalibrateAdc(1, rk220::g_rk220, kOther), TOLMARIX_OK);
    // Once in the preparation, at the configuration, and once before the answer.
    EXPECT_EQ(g_corrections_off, 2);
    EXPECT_EQ(g_ejects, 1);
    EXPECT_THAT(Sent(), Not(Contains(Out(0xB6, 200))));  // its own resolution operation

    // SetDpi() reads nothing, so the first read of 0x52 is the one that saves the front's values.
    FailNth(0x52, true, 1);
    EXPECT_EQ(rk220::CalibrateAdc(1, rk220::g_rk220, kOther), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_corrections_off, 3);  // before the answer only: the configuration was not reached
}

}  // namespace
}  // namespace tolmarix
