// The LV800N's settings, status and sheet handling: what the device receives and holds, what
// the driver keeps, and the differences from the LV800.
#include <array>
#include <cstdio>

#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tests/drivers/lv800n/lv800n_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lv800nSettingsTest = Lv800nTest;

// Turning the flag on sends 5 and turning it off sends 0, both in request 0xBD, and the two reads
// in between leave nothing in the list. So VQ_GetUseHold answers from the driver's own copy. The
// expected delay is the same 5 for the plain words and the long-delay ones, unlike the delays that
// come with a speed.
TEST_F(Lv800nSettingsTest, TheHoldFlagIsTheDriversOwnAndSendsItsDelayOnEveryWord) {
    for (const uint16_t word : {0xB200, 0xB201, 0xB300, 0xB3FF}) {
        OpenLv800n(word);
        EXPECT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
        EXPECT_EQ(device_state().hdelay, 5) << std::hex << word;
        // Starting from 7, which is neither flag value, shows that the getter really wrote its
        // answer.
        uint32_t hold = 7;
        EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
        EXPECT_EQ(hold, 1u);
        EXPECT_EQ(g_useHold, 0);  // the connection's flag is not this driver's
        EXPECT_EQ(VQ_SetUseHold(0), TOLMARIX_OK);
        EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
        EXPECT_EQ(hold, 0u);
        EXPECT_THAT(Sent(), ElementsAre(Out(0xBD, 5), Out(0xBD, 0)));
    }
}

// The range check runs before anything is sent or stored: 2 is refused, the transcript stays empty
// and the flag stays 0. Read as signed, 0xFFFFFFFF is -1 and passes an upper limit of 1. It is
// then stored as 1, so the kept flag stays 0 or 1 even for such input.
TEST_F(Lv800nSettingsTest, TheHoldValueIsCheckedAsSigned) {
    OpenLv800n();
    EXPECT_EQ(VQ_SetUseHold(2), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(VQ_SetUseHold(0xFFFFFFFF), TOLMARIX_OK);  // -1 counts as on
    EXPECT_EQ(driver().hold, 1);
}

// Two failures with different effects on the flag. When request 0xBD fails, the flag has already
// become 1 and stays so, although the device did not take the delay. With the scanner off, the
// call ends before it touches the flag, so the 1 survives an attempt to set 0.
TEST_F(Lv800nSettingsTest, AFailedHoldDelayAnswers99AndKeepsTheNewFlag) {
    OpenLv800n();
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_SetUseHold(1), 99);
    EXPECT_EQ(driver().hold, 1);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Switching off may leave requests of its own in the transcript; clearing it lets the empty
    // list below speak for VQ_SetUseHold alone.
    bus.clear_transcript();
    EXPECT_EQ(VQ_SetUseHold(0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(driver().hold, 1);
}

struct SpeedCase {
    const char* name;
    uint16_t word;
    uint32_t speed;
    // What the device must hold afterwards; it depends on both the speed index and the firmware
    // word.
    uint16_t hold_delay;
    // Depends on the speed index alone: indexes 4 and 8 are tried with both kinds of word and give
    // the same brightness.
    uint8_t led;
    // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
};

class Lv800nSpeedSettings : public Lv800nTest, public ::testing::WithParamInterface<SpeedCase> {};

// The brightness is compared in three places besides the hold delay: the LED the device uses, byte
// 15 of its stored options, and the driver's cached copy. The cache matters because VQ_LEDOn and
// VQ_LEDOff later send it again.
TEST_P(Lv800nSpeedSettings, SendTheHoldDelayAndStoreTheLedOfTheSpeed) {
    const SpeedCase& c = GetParam();
    OpenLv800n(c.word);
    lv800n::LV800N_ApplySpeedSettings(c.speed, driver());
    EXPECT_EQ(device_state().hdelay, c.hold_delay);
    EXPECT_EQ(device_led(), c.led);
    EXPECT_EQ(device_state().stored.adc[15], c.led);
    EXPECT_EQ(driver().base.led_bright, c.led);
}

// A long-delay word adds 5 to the plain delay where both are tried: index 4 gives 4 on 0xB300 and
// 9 on 0xB307, index 8 gives 0 on 0xB306 and 5 on 0xB201. The neighbours 0xB200/0xB201 and
// 0xB306/0xB307 mark where the long delay begins in each family. Index 0 gets the same pair as
// index 8 on a plain word, 0 and 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv800nSpeedSettings,
    ::testing::Values(SpeedCase{"LongDelayIndex4", 0xB307, 4, 9, 100},
                      SpeedCase{"PlainIndex4", 0xB300, 4, 4, 100},
                      SpeedCase{"LongDelayIndex8", 0xB201, 8, 5, 130},
                      SpeedCase{"PlainIndex8", 0xB306, 8, 0, 130},
                      SpeedCase{"PlainIndex1", 0xB200, 1, 11, 45},
                      SpeedCase{"LongDelayIndex2", 0xB3FF, 2, 16, 45},
                      SpeedCase{"PlainIndex3", 0xB300, 3, 9, 60},
                      SpeedCase{"PlainIndex5", 0xB300, 5, 2, 110},
                      SpeedCase{"PlainIndex6", 0xB300, 6, 1, 120},
                      SpeedCase{"LongDelayIndex7", 0xB307, 7, 5, 130},
                      SpeedCase{"PlainIndex0", 0xB300, 0, 0, 130}),
    CaseName<SpeedCase>);

// The speed shares its request with other options, so the 16 option bytes are read first and then
// written back with the new speed, 4, as the request's value. Only the long-delay word 0xB307 adds
// request 0xB5.
TEST_F(Lv800nSettingsTest, TheMotorSpeedSendsNoMarginsButTheFixedPairOnLongDelayWords) {
    OpenLv800n(0xB300);
    EXPECT_EQ(lv800n::LV800N_VQ_SetMotorSpeed(4, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 4, 0xC801)));
    OpenLv800n(0xB307);
    EXPECT_EQ(lv800n::LV800N_VQ_SetMotorSpeed(4, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 4, 0xC801), Out(0xB5, 64, 224)));
    EXPECT_EQ(driver().base.motor_speed, 4);
    // The speed request itself goes through here; the failure of the pair that follows is still
    // passed on as the answer of the whole call.
    FailNth(0xB5, false, 1);
    EXPECT_EQ(lv800n::LV800N_VQ_SetMotorSpeed(5, driver()), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Lv800nSettingsTest, TheEjectDelayDoublesForCode2) {
    OpenLv800n();
    struct Case {
        uint16_t speed;
        uint8_t code;
        uint32_t delay;
    };
    // At speed 6 the plain delay is 167. Code 2 gives 2 × 167 = 334, code 1 gives 167 × 3 / 2 =
    // 250 in whole numbers, and a code without a rule of its own, such as 7, falls back to 167.
    for (const Case c : {Case{6, 2, 334}, Case{6, 1, 250}, Case{6, 0, 167}, Case{3, 1, 133},
                         Case{9, 2, 404}, Case{12, 2, 126}, Case{6, 7, 167}}) {
        // The delay is worked out from the cached speed, so setting the field is enough and no
        // speed request is needed.
        driver().base.motor_speed = c.speed;
        // The plus sign promotes the uint8_t code to int; streamed as it is, it would print as a
        // character.
        EXPECT_EQ(lv800::EjectDelay(c.code, driver().base), c.delay) << c.speed << " " << +c.code;
    }
}

// The scanner is off and the motor flag is set, two states that stop other entries, yet both
// requests go out. They share code 0x72, with value 0 for eject and 1 for reject. The argument is
// cut to its low byte: 0x1203 arrives as 3.
TEST_F(Lv800nSettingsTest, EjectAndRejectGoOutWithoutAnyCheck) {
    OpenLv800n(0xB300, false);
    g_motorRunning = 1;
    EXPECT_EQ(VQ_Eject(0x1203), TOLMARIX_OK);
    EXPECT_EQ(VQ_Reject(0x07), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x72, 0, 3), Out(0x72, 1, 7)));
    FailNth(0x72, false, 1);
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
}

// The device gets 70000 - 65536 = 4464, so the 70000 read back can come only from the driver's
// copy. That copy changes only after the request went through: the failed attempt to set 32 leaves
// 70000 in place.
TEST_F(Lv800nSettingsTest, TheLineNumberIsKeptWholeWhileTheDeviceReceivesItsLow16Bits) {
    OpenLv800n();
    EXPECT_EQ(VQ_SetLineNumber(70000), TOLMARIX_OK);
    EXPECT_EQ(device_state().line_number, 4464);
    uint32_t lines = 0;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 70000u);
    FailNth(0x62, false, 1);
    EXPECT_EQ(VQ_SetLineNumber(32), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 70000u);
}

struct StatusCase {
    const char* name;
    // In the device's word a sheet sensor's bit is clear while it sees a sheet, so 0x3 means no
    // sheet and 0x0 means a sheet at both.
    uint32_t device;
    // Sheet bits are turned round and moved: device bit 0 clear is reported as 0x10, device bit 1
    // clear as 0x01. Bit 12 passes unchanged as 0x1000.
    uint32_t reported;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class Lv800nStatus : public Lv800nTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(Lv800nStatus, ReportsTheSheetSensorsAndBit12AndNeverBit31) {
    OpenLv800n();
    device_state().status = GetParam().device;
    // A start value with many bits set shows that the whole word is replaced, not just the
    // reported bits.
    uint32_t status = 0xDEAD;
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_OK);
    EXPECT_EQ(status, GetParam().reported);
}

// With 0xFFFFFFFF both sensor bits are set, which means no sheet, so 0x11 is absent; bit 12 is
// kept and the rest, bit 31 among it, is dropped, leaving 0x1000.
INSTANTIATE_TEST_SUITE_P(
    Words, Lv800nStatus,
    ::testing::Values(StatusCase{"NoSheet", 0x3, 0x0}, StatusCase{"SheetAtBoth", 0x0, 0x11},
                      StatusCase{"SheetAtTheFirst", 0x2, 0x10},
                      StatusCase{"Bit12AndAllElse", 0xFFFFFFFF, 0x1000}),
    CaseName<StatusCase>);

// The two messages come from different levels: the scanner test prints the export's name, the
// failed read that of the inner function. Their text is compared letter by letter, spelling
// included.
TEST_F(Lv800nSettingsTest, StatusNeedsTheScannerOnAndTellsAFailedRead) {
    OpenLv800n(0xB300, false);
    uint32_t status = 0;
    lv800::LV800_EnableLog(driver().base);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // Armed after the scanner is switched on, so that the first 0x51 read counted is the one
    // VQ_GetStatus makes.
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "VQ_GetStatus : make sure that feeder eanbled.\n"
              "LV800N_KM_GetStatus : failure in getting sensor status.\n");
}

// The cut to a byte comes before the range check: 0x100 is accepted as 0, while 2 is refused
// before any request. The accepted value is then compared in the device's options, through the
// getter and in the driver's cache.
TEST_F(Lv800nSettingsTest, TheMotorDirectionTakesTheLowByteAndRefusesAbove1With99) {
    sim::Lv800nScanner& device = OpenLv800n();
    EXPECT_EQ(VQ_SetMotorDir(2), 99);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(VQ_SetMotorDir(0x100), TOLMARIX_OK);  // low byte 0
    EXPECT_EQ(device.state.current.adc[14], 0);
    uint32_t dir = 9;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 0u);
    EXPECT_EQ(driver().base.motor_dir, 0);
}

TEST_F(Lv800nSettingsTest, TheLedEntriesWriteTheCachedBrightnessFirstAndAnswer99ForTheState) {
    OpenLv800n();
    ASSERT_EQ(VQ_SetLedBright(90), TOLMARIX_OK);
    EXPECT_EQ(device_state().stored.adc[15], 90);
    bus.clear_transcript();
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    // Each LED call first reads the 16 option bytes and writes them back with the cached
    // brightness: 90 is 0x5A, the high byte of 0x5A01. Only then does 0x83 switch the LED, 16 for
    // on and 0 for off.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 6, 0x5A01), Out(0x71), Out(0x83, 16),
                                    In(0x52, 16), Out(0x65, 6, 0x5A01), Out(0x71), Out(0x83, 0)));
    FailNth(0x52, true, 1);  // the brightness is not looked at
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(device_state().led, 16);
    // Unlike the brightness step, the state request decides the answer.
    FailNth(0x83, false, 1);
    EXPECT_EQ(VQ_LEDOff(), 99);
}

// The two groups sit apart in the device's option bytes: the first value of parameter group 0
// lands in byte 0 and the last value of the config group in byte 11. Both setters and getters work
// with the scanner off.
TEST_F(Lv800nSettingsTest, PixelSizeAndAdcValuesReadBackFromTheDevice) {
    sim::Lv800nScanner& device = OpenLv800n(0xB300, false);
    EXPECT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetAdcConfig(5, 6, 7, 8), TOLMARIX_OK);
    EXPECT_EQ(device.state.stored.adc[0], 1);
    EXPECT_EQ(device.state.stored.adc[11], 8);
    uint8_t v[4] = {};
    EXPECT_EQ(VQ_GetAdcParam0(&v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_THAT(v, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(VQ_GetAdcConfig(&v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_THAT(v, ElementsAre(5, 6, 7, 8));
    EXPECT_EQ(driver().base.adc.config, (lv800::AdcGroupBytes{5, 6, 7, 8}));

    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // The size in the caller's terms, 4, travels as code 1: the device and the driver's
    // pixel_format hold 1, and the getter turns it back into 4.
    EXPECT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    EXPECT_EQ(device.state.pixel_size, 1);
    uint32_t size = 0;
    EXPECT_EQ(VQ_GetPixelDataSize(&size), TOLMARIX_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(driver().base.pixel_format, 1u);
}

// Each of the three armed failures is used up by one call: 0x64 by VQ_SetAdcConfig, 0x71 by
// VQ_SetAdcParam0 and the 0x52 read by VQ_GetAdcParam0. They are armed again in the second round.
// The answers are the same in both rounds; the log switch changes just the printed text.
TEST_F(Lv800nSettingsTest, FailedAdcRequestsTellWhichRequestFailedWhileTheLogSwitchIsOn) {
    OpenLv800n();
    for (const bool log : {false, true}) {
        driver().base.log_enabled = log ? 1 : 0;
        FailNth(0x64, false, 1);
        FailNth(0x71, false, 1);
        FailNth(0x52, true, 1);
        uint8_t v[4] = {};
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(VQ_SetAdcConfig(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(VQ_GetAdcParam0(&v[0], &v[1], &v[2], &v[3]), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  log ? "LV800N_KM_SetAdcConfig : fail in SET_OPTOIN2 setting.\n"
                        "LV800N_KM_SetAdcParam0 : fail in SET_DEFAULT setting.\n"
                        "LV800N_KM_GetAdcParam0 : failure in getting the option.\n"
                      : "");
    }
    // Not 1, 2, 3, 4: a set that failed leaves the driver's cached group as it was.
    EXPECT_EQ(driver().base.adc.side0, (lv800::AdcGroupBytes{0x30, 0x12, 0x80, 0x84}));
}

TEST_F(Lv800nSettingsTest, TheSerialNumberReachesTheCallerOnlyWhenItsReadWentThrough) {
    sim::Lv800nScanner& device = OpenLv800n();
    // The bytes run from 'A' to 'X', all different, so a shifted or shortened copy would show.
    for (size_t i = 0; i < device.state.serial.size(); ++i)
        device.state.serial[i] = static_cast<uint8_t>('A' + i);
    std::array<uint8_t, 24> buffer{};
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(buffer, device.state.serial);
    std::array<uint8_t, 24> kept;
    kept.fill(0x5A);
    // The buffer is filled with 0x5A beforehand; finding all 24 bytes unchanged shows that a
    // failed read writes nothing to the caller, not even a part.
    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(kept.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](uint8_t b) { return b == 0x5A; }));
    // The setter gets a bare pointer with no length, so the caller's buffer must hold the full 24
    // bytes.
    EXPECT_EQ(VQ_SetSerial(kept.data()), TOLMARIX_OK);
    EXPECT_EQ(device.state.serial, kept);
}

// The lines appear in the order of the calls. The second one spells its name VQ_Setg_UseHold_, and
// callers that match the text depend on exactly that.
TEST_F(Lv800nSettingsTest, EntriesThatNeedTheScannerOnPrintTheExportsName) {
    OpenLv800n(0xB300, false);
    lv800::LV800_EnableLog(driver().base);
    ::testing::internal::CaptureStdout();
    uint32_t value = 0;
    std::array<uint8_t, 24> serial{};
    EXPECT_EQ(VQ_SetLineNumber(32), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_SetUseHold(1), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_GetSerial(serial.data()), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_GetMotorDir(&value), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "VQ_SetLineNumber : make sure that feeder eanbled.\n"
              "VQ_Setg_UseHold_ : make sure that feeder eanbled.\n"
              "VQ_GetSerial : make sure that feeder eanbled.\n"
              "VQ_LEDOff : make sure that feeder eanbled.\n"
              "VQ_GetMotorDir : make sure that feeder eanbled.\n");
    EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
