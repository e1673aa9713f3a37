// The LV800's settings, status and sheet handling: what each entry checks first, what reaches
// the device, and what reads back from it.
#include <array>
#include <functional>

#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Positions in the 16-byte block that In(0x52, 16) reads. Request 0x65 carries both bytes in one
// word, with the direction low and the LED brightness high, so brightness 0x42 with direction 0
// goes out as 0x4200.
constexpr size_t kMotorDirAt = 14;
constexpr size_t kLedAt = 15;

// An entry reached through its export, and the line it logs when it refuses.
struct Refusal {
    const char* name;
    std::function<int()> call;
    // Compared with the whole captured output, so it includes the newline. An empty string means
    // the entry refuses without logging.
    const char* logged;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

// Targets the captureless lambdas below can point at. g_record announces 864 x 32 pixels but its
// data is only the 24 bytes of g_serial, so it may be passed only to calls that refuse before
// placing any lines.
uint32_t g_word = 0;
uint8_t g_serial[24] = {};
ScanImage g_record{864, 32, 8, g_serial};

class Lv800ScannerOff : public Lv800Test, public ::testing::WithParamInterface<Refusal> {};

// Calls the same entry twice, with the log on and then off. The answer must be the same both
// times, since the switch affects only the printed line. Each capture starts after the switch
// call, so it holds the entry's own output alone.
TEST_P(Lv800ScannerOff, RefusesWith6SendingNothingAndLogsOnlyWhileTheSwitchIsOn) {
    OpenLv800(0xB702, false);
    lv800::LV800_EnableLog(lv800::g_lv800);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetParam().call(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().logged);
    EXPECT_THAT(Sent(), IsEmpty());

    lv800::LV800_DisableLog(lv800::g_lv800);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetParam().call(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Joins adjacent string literals, so `name` has to be a literal. The text must match the driver's
// output byte for byte, spelling included.
#define FEEDER(name) name " : make sure that feeder eanbled.\n"

// The logged name does not always follow the export: LEDOff expects LV800_VQ_LEDOn, and both
// serial entries expect LV800_VQ_GetTPHDensity. Take the text for a new case from what the driver
// prints, not from the entry's name.
INSTANTIATE_TEST_SUITE_P(
    Entries, Lv800ScannerOff,
    ::testing::Values(
        Refusal{"GetStatus", [] { return VQ_GetStatus(&g_word); }, FEEDER("LV800_VQ_GetStatus")},
        Refusal{"SetImageDPI", [] { return VQ_SetImageDPI(200); }, FEEDER("LV800_KM_SetDPI")},
        Refusal{"SetLedBright", [] { return VQ_SetLedBright(9); }, FEEDER("LV800_VQ_SetLedBright")},
        Refusal{"LEDOn", [] { return VQ_LEDOn(); }, FEEDER("LV800_VQ_LEDOn")},
        Refusal{"LEDOff", [] { return VQ_LEDOff(); }, FEEDER("LV800_VQ_LEDOn")},
        Refusal{"SetPixelDataSize", [] { return VQ_SetPixelDataSize(4); },
                FEEDER("LV800_VQ_PixelDataSize")},
        Refusal{"GetPixelDataSize", [] { return VQ_GetPixelDataSize(&g_word); },
                FEEDER("LV800_VQ_GetPixelDataSize")},
        Refusal{"SetLineNumber", [] { return VQ_SetLineNumber(64); },
                FEEDER("LV800_VQ_SetLineNumber")},
        Refusal{"GetLineNumber", [] { return VQ_GetLineNumber(&g_word); },
                FEEDER("LV800_VQ_GetLineNumber")},
        Refusal{"SetMotorDir", [] { return VQ_SetMotorDir(1); }, FEEDER("LV800_VQ_SetMotorDir")},
        Refusal{"GetMotorDir", [] { return VQ_GetMotorDir(&g_word); },
                FEEDER("LV800_VQ_GetMotorDir")},
        Refusal{"Eject", [] { return VQ_Eject(3); }, FEEDER("LV800_VQ_Eject")},
        Refusal{"Reject", [] { return VQ_Reject(3); }, FEEDER("LV800_VQ_Reject")},
        Refusal{"SetUseHold", [] { return VQ_SetUseHold(1); },
                FEEDER("LV800_VQ_Setg_UseHold_")},
        Refusal{"GetSerial", [] { return VQ_GetSerial(g_serial); },
                FEEDER("LV800_VQ_GetTPHDensity")},
        Refusal{"SetSerial", [] { return VQ_SetSerial(g_serial); },
                FEEDER("LV800_VQ_GetTPHDensity")},
        Refusal{"ScanBuf", [] { return VQ_ScanBuf(&g_record); }, FEEDER("LV800_VQ_ScanBuf")},
        Refusal{"ScanSelect", [] { return VQ_ScanSelect("x.bmp", nullptr, 0); },
                FEEDER("A6_KM_SetMargine")},
        Refusal{"ScanSelectBuf", [] { return VQ_ScanSelectBuf(&g_record, nullptr, 0); }, ""}),
    CaseName<Refusal>);

// The ADC groups: written and stored with the scanner off, and read back from the device.
struct AdcGroupCase {
    const char* name;
    size_t at;  // where the group lies in the device's block
    // std::function gives one shape to exports that take four separate bytes or pointers and to
    // driver functions that take the whole group and the state.
    std::function<int(const lv800::AdcGroupBytes&)> set;
    std::function<int(lv800::AdcGroupBytes&)> get;
    friend void PrintTo(const AdcGroupCase& c, std::ostream* os) { *os << c.name; }
};

class Lv800AdcGroup : public Lv800Test, public ::testing::WithParamInterface<AdcGroupCase> {};

// One set call must reach both the device's current block and its stored copy. Changing a single
// current byte afterwards separates a read from the device (0x99 first) from an answer out of the
// driver's cache (0x21 first).
TEST_P(Lv800AdcGroup, IsWrittenStoredAndReadBackWithTheScannerOff) {
    const AdcGroupCase& c = GetParam();
    OpenLv800(0xB702, false);
    const lv800::AdcGroupBytes values{0x21, 0x43, 0x65, 0x87};
    EXPECT_EQ(c.set(values), TOLMARIX_OK);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(device_state().current.adc[c.at + i], values[i]);
        EXPECT_EQ(device_state().stored.adc[c.at + i], values[i]);
    }
    device_state().current.adc[c.at] = 0x99;  // the device's own change shows in the read
    lv800::AdcGroupBytes read{};
    EXPECT_EQ(c.get(read), TOLMARIX_OK);
    EXPECT_EQ(read, (lv800::AdcGroupBytes{0x99, 0x43, 0x65, 0x87}));
}

// The offsets 0, 4 and 8 keep the groups apart in the block, so a group written to the wrong place
// fails the comparison at its own offset.
INSTANTIATE_TEST_SUITE_P(
    Groups, Lv800AdcGroup,
    ::testing::Values(
        AdcGroupCase{"Param0", 0,
                     [](const lv800::AdcGroupBytes& v) {
                         return VQ_SetAdcParam0(v[0], v[1], v[2], v[3]);
                     },
                     [](lv800::AdcGroupBytes& v) {
                         return VQ_GetAdcParam0(&v[0], &v[1], &v[2], &v[3]);
                     }},
        AdcGroupCase{"Config", 8,
                     [](const lv800::AdcGroupBytes& v) {
                         return VQ_SetAdcConfig(v[0], v[1], v[2], v[3]);
                     },
                     [](lv800::AdcGroupBytes& v) {
                         return VQ_GetAdcConfig(&v[0], &v[1], &v[2], &v[3]);
                     }},
        AdcGroupCase{"Param1", 4,
                     [](const lv800::AdcGroupBytes& v) {
                         return lv800::LV800_SetAdcParam1(v, lv800::g_lv800);
                     },
                     [](lv800::AdcGroupBytes& v) {
                         return lv800::LV800_GetAdcParam1(v, lv800::g_lv800);
                     }}),
    CaseName<AdcGroupCase>);

using Lv800SettingsTest = Lv800Test;

// Covers both points of failure: the first call gets its group written and fails at the store
// request 0x71, the second fails at the group write 0x64 itself. Comparing the whole cache also
// catches a partial update.
TEST_F(Lv800SettingsTest, AFailedGroupWriteOrStoreLeavesTheCacheAsItWas) {
    OpenLv800();
    const lv800::AdcCache before = lv800::g_lv800.adc;
    FailNth(0x71, false, 1);
    EXPECT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    FailNth(0x64, false, 1);
    EXPECT_EQ(VQ_SetAdcConfig(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::g_lv800.adc, before);
}

struct PixelSize {
    uint32_t size;
    uint8_t code;
};

// Sizes other than 1 and 4 are accepted and become code 0, so 2 and 16 end up the same as 8. In
// the other direction the unknown code 3 reads as size 0.
TEST_F(Lv800SettingsTest, PixelDataSizesMapToTheDeviceCodeAndBack) {
    OpenLv800();
    for (const PixelSize c : {PixelSize{1, 2}, {4, 1}, {8, 0}, {2, 0}, {16, 0}}) {
        EXPECT_EQ(VQ_SetPixelDataSize(c.size), TOLMARIX_OK);
        EXPECT_EQ(device_state().pixel_size, c.code) << c.size;
        // The cache holds the device's code, not the size in bits.
        EXPECT_EQ(lv800::g_lv800.pixel_format, c.code) << c.size;
    }
    for (const PixelSize c : {PixelSize{8, 0}, {4, 1}, {1, 2}, {0, 3}}) {
        device_state().pixel_size = c.code;
        // Starts at a value no case expects, so a call that leaves it unwritten shows up even
        // where the expected size is 0.
        uint32_t size = 99;
        EXPECT_EQ(VQ_GetPixelDataSize(&size), TOLMARIX_OK);
        EXPECT_EQ(size, c.size) << int{c.code};
        // Reading refreshes the cache too, since the code was changed behind the driver's back.
        EXPECT_EQ(lv800::g_lv800.pixel_format, c.code);
    }
}

// Only the low 16 bits survive: 0x12345 is sent and cached as 0x2345. The device's value is then
// changed to 7 to show that the getter ignores it, and the single request in Sent() confirms that
// the getter asks nothing.
TEST_F(Lv800SettingsTest, TheLineNumberGoesToTheDeviceAndIsReportedFromTheCache) {
    OpenLv800();
    EXPECT_EQ(VQ_SetLineNumber(0x12345), TOLMARIX_OK);
    EXPECT_EQ(device_state().line_number, 0x2345);
    device_state().line_number = 7;
    uint32_t lines = 0;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 0x2345u);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x62, 0x2345)));
}

// Direction and LED share a word, so the driver reads the block first and sends the LED byte back
// unchanged. A direction above 1 is refused before that read.
TEST_F(Lv800SettingsTest, TheMotorDirectionKeepsTheBlocksSpeedAndLedAndRefusesAbove1) {
    OpenLv800();
    device_state().current.adc[kLedAt] = 0x42;
    EXPECT_EQ(VQ_SetMotorDir(2), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(VQ_SetMotorDir(0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0x4200)));
    EXPECT_EQ(lv800::g_lv800.motor_dir, 0);
    // The cache still says 0 here, so an answer of 1 can only come from the device.
    device_state().current.adc[kMotorDirAt] = 1;
    uint32_t dir = 7;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 1u);
}

// The order is read, write, store, then cache. 77 is 0x4D, so the word sent is 0x4D01 with the
// direction 1 kept in the low byte.
TEST_F(Lv800SettingsTest, TheLedBrightnessIsStoredAndCachedOnlyWhenEveryStepWentThrough) {
    OpenLv800();
    EXPECT_EQ(VQ_SetLedBright(77), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 77 << 8 | 1), Out(0x71)));
    EXPECT_EQ(device_state().stored.adc[kLedAt], 77);
    EXPECT_EQ(lv800::g_lv800.led_bright, 77);

    bus.clear_transcript();
    // Without the block the direction byte is unknown, so a failed read must stop the call before
    // 0x65 goes out.
    FailNth(0x52, true, 1);
    EXPECT_EQ(VQ_SetLedBright(5), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16)));
    // Here the read and the write go through and only the store fails; the cache must still hold
    // 77, not 6.
    FailNth(0x71, false, 1);
    EXPECT_EQ(VQ_SetLedBright(6), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::g_lv800.led_bright, 77);
}

// The word 0xFF01 carries brightness 0xFF, while a freshly opened device's block holds 0xC8, as
// the speed change test shows, so the value is not taken from the block. Switching on writes and
// stores the brightness before 0x83; switching off is the one request 0x83 with 0.
TEST_F(Lv800SettingsTest, TheLedGoesOnWithTheCachedBrightnessAndOffAlone) {
    OpenLv800();
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01), Out(0x71), Out(0x83, 16),
                                    Out(0x83, 0)));
    bus.clear_transcript();
    // A failed brightness write ends the call: neither the store nor the switch-on request may
    // follow.
    FailNth(0x65, false, 1);
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01)));
}

struct StatusCase {
    uint32_t device;
    uint32_t reported;
};

// The sensor bits are active low and change places: device bit 0 clear reports 0x10, bit 1 clear
// reports 0x01. Bit 12 passes through unchanged. The last case sets every bit except 0, 1 and 12
// and must still report just 0x11, so the other bits are dropped.
TEST_F(Lv800SettingsTest, TheStatusReportsTheSheetSensorsBit12AndAStoredPrintImage) {
    const StatusCase cases[] = {{0x3, 0x0},      {0x2, 0x10},   {0x1, 0x01},
                                {0x0, 0x11},     {0x1003, 0x1000}, {0xFFFFEFFC, 0x11}};
    // 0xB702 keeps the load-time geometry, which counts as stored; 0xB706 asks its device,
    // which has no print image.
    for (const uint16_t word : {0xB702, 0xB706}) {
        OpenLv800(word);
        const uint32_t stored = word == 0xB702 ? 0x80000000u : 0;
        for (const StatusCase c : cases) {
            device_state().status = c.device;
            uint32_t status = 0;
            EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_OK);
            EXPECT_EQ(status, c.reported | stored) << std::hex << word << " " << c.device;
        }
    }
}

// Device bit 0 clear means a sheet, and 0x10 is added to what the word held: 0x3 becomes 0x13.
// With bit 0 set the whole word becomes 0, although bit 1 is clear in that status. The second call
// reuses the 0x13, which proves the clearing.
TEST_F(Lv800SettingsTest, ThePaperTestAddsBit4ForASheetAndClearsTheWordWithout) {
    OpenLv800();
    uint32_t paper = 0x3;
    device_state().status = 0x2;
    EXPECT_EQ(lv800::LV800_ReadPaperPresent(paper, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(paper, 0x13u);
    device_state().status = 0x1;
    EXPECT_EQ(lv800::LV800_ReadPaperPresent(paper, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(paper, 0u);
}

struct HoldCase {
    const char* name;
    uint16_t word;
    uint16_t speed;
    uint32_t value;
    int status;
    std::vector<std::string> sent;
    // The value expected in g_useHold afterwards, whatever the status: a call that answers 99 can
    // still switch the hold on.
    uint8_t hold;
    friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class Lv800UseHold : public Lv800Test, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Lv800UseHold, SendsTheDelayOfTheWordAndSpeed) {
    const HoldCase& c = GetParam();
    OpenLv800(c.word);
    // Written straight into the state, so no speed request appears in Sent().
    lv800::g_lv800.motor_speed = c.speed;
    EXPECT_EQ(VQ_SetUseHold(c.value), c.status);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(g_useHold, c.hold);
    uint32_t hold = 9;
    EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, c.hold);
}

// A delay of 0 is still sent: B703Speed9 and Off send the same request and differ only in the hold
// they leave. The value 2 is refused with nothing sent and the hold left off.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv800UseHold,
    ::testing::Values(
        HoldCase{"B702Speed9", 0xB702, 9, 1, 0, {Out(0xBD, 5)}, 1},
        HoldCase{"B703Speed9", 0xB703, 9, 1, 0, {Out(0xBD, 0)}, 1},
        HoldCase{"B700Speed3", 0xB700, 3, 1, 0, {Out(0xBD, 8)}, 1},
        HoldCase{"B704Speed0", 0xB704, 0, 1, 0, {Out(0xBD, 10)}, 1},
        HoldCase{"MinusOneCountsAsOn", 0xB702, 9, 0xFFFFFFFF, 0, {Out(0xBD, 5)}, 1},
        // No table: nothing is sent, yet the hold is on.
        HoldCase{"B600", 0xB600, 9, 1, 99, {}, 1},
        HoldCase{"B706", 0xB706, 9, 1, 99, {}, 1},
        HoldCase{"SpeedAbove10", 0xB702, 11, 1, 99, {}, 1},
        HoldCase{"Off", 0xB702, 9, 0, 0, {Out(0xBD, 0)}, 0},
        HoldCase{"TwoAnswers6", 0xB702, 9, 2, 6, {}, 0}),
    CaseName<HoldCase>);

// The delay 0xBE goes first, then 0x72 with 0 for eject or 1 for reject. Eject passes its argument
// 3 on, reject sends 0 instead. 202 is the delay of speed 9 at code 0 in the delay test below. If
// the delay fails, the sheet must not be moved.
TEST_F(Lv800SettingsTest, EjectAndRejectSendTheSpeedsDelayAndRejectIgnoresItsArgument) {
    OpenLv800();
    EXPECT_EQ(VQ_Eject(3), TOLMARIX_OK);
    EXPECT_EQ(VQ_Reject(3), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 202), Out(0x72, 0, 3), Out(0xBE, 202),
                                    Out(0x72, 1, 0)));
    bus.clear_transcript();
    FailNth(0xBE, false, 1);
    EXPECT_EQ(VQ_Eject(3), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 202)));
}

TEST_F(Lv800SettingsTest, EjectAndRejectRefuseWhileTheMotorRuns) {
    OpenLv800();
    EXPECT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    // Drops the motor's own requests, so the empty transcript speaks for the two refused calls
    // alone.
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(1), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_Reject(1), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), IsEmpty());
}

// Code 1 multiplies by 1.5: speed 9 gives 202 at code 0 and 303 at code 1. Speeds above 10 fall
// back to the base 63, so speed 200 at code 1 is 94.5, cut to 94.
TEST_F(Lv800SettingsTest, TheEjectDelayIsTheSpeedsBaseTimesTheFactorCutTowardZero) {
    struct Delay {
        uint16_t speed;
        uint8_t code;
        uint32_t delay;
    };
    const Delay cases[] = {{0, 0, 63},   {1, 0, 64},   {2, 1, 96},   {3, 1, 133},
                           {6, 1, 250},  {9, 1, 303},  {9, 0, 202},  {10, 2, 218},
                           {11, 0, 63},  {200, 1, 94}, {5, 0, 148}, {8, 1, 280}};
    // EjectDelay works on the state it is given, so a local one is enough and no device is opened.
    lv800::Lv800State s{.variant = &lv800::kLv800Variant};
    for (const Delay c : cases) {
        s.motor_speed = c.speed;
        EXPECT_EQ(lv800::EjectDelay(c.code, s), c.delay) << c.speed << " " << int{c.code};
    }
}

struct SpeedMargins {
    uint16_t word;
    uint16_t speed;
    std::vector<std::string> margins;
};

// 0xB6FF and 0xB706 lie just outside the words that have margins, and speeds 0 and 11 just outside
// the speeds that do. In those cases the call still succeeds, sends the speed and caches it; only
// the 0xB5 request is left out.
TEST_F(Lv800SettingsTest, ASpeedChangeSendsItsMarginsOnlyOnTheTableWords) {
    const SpeedMargins cases[] = {{0xB701, 4, {Out(0xB5, 250, 100)}},
                                  {0xB705, 1, {Out(0xB5, 120, 180)}},
                                  {0xB700, 8, {Out(0xB5, 300, 80)}},
                                  {0xB701, 0, {}},
                                  {0xB701, 11, {}},
                                  {0xB706, 4, {}},
                                  {0xB6FF, 4, {}}};
    for (const SpeedMargins& c : cases) {
        OpenLv800(c.word);
        EXPECT_EQ(lv800::LV800_SetMotorSpeedIndex(c.speed, lv800::g_lv800), TOLMARIX_OK);
        // 0xC801 is the block's own LED byte and direction, read first and sent back unchanged
        // beside the new speed.
        std::vector<std::string> expected = {In(0x52, 16), Out(0x65, c.speed, 0xC801)};
        expected.insert(expected.end(), c.margins.begin(), c.margins.end());
        EXPECT_EQ(Sent(), expected) << std::hex << c.word << " " << c.speed;
        EXPECT_EQ(lv800::g_lv800.motor_speed, c.speed);
    }
}

TEST_F(Lv800SettingsTest, OnlyTheResolution200IsTaken) {
    OpenLv800();
    EXPECT_EQ(VQ_SetImageDPI(300), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(VQ_SetImageDPI(200), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB6, 200)));
}

// Each chunk carries four bytes as two words, low byte first. With serial[i] = 3 * i, bytes 0, 3,
// 6 and 9 travel as 0x0300 and 0x0906. Every byte is different, so a swapped or misplaced chunk
// cannot go unnoticed.
TEST_F(Lv800SettingsTest, TheSerialNumberIsReadAndWrittenInSixChunks) {
    OpenLv800();
    for (uint8_t i = 0; i < 24; ++i) device_state().serial[i] = static_cast<uint8_t>(0xA0 + i);
    uint8_t read[24] = {};
    EXPECT_EQ(VQ_GetSerial(read), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(std::begin(read), std::end(read), device_state().serial.begin()));

    uint8_t serial[24];
    for (uint8_t i = 0; i < 24; ++i) serial[i] = static_cast<uint8_t>(i * 3);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(std::begin(serial), std::end(serial), device_state().serial.begin()));

    bus.clear_transcript();
    // Fails the third chunk: the write stops there and the last three are not sent.
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB7, 0x0300, 0x0906), Out(0xB8, 0x0F0C, 0x1512),
                                    Out(0xB9, 0x1B18, 0x211E)));
}

}  // namespace
}  // namespace tolmarix::testing
