// The LV800N's operations that no export calls: what each sends, what it answers when its
// request fails, and the scanner-on test of those that need it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_open.h"
#include "drivers/lv800n/lv800n_requests.h"
#include "drivers/lv800n/lv800n_scan.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "drivers/lv800n/lv800n_sheet.h"
#include "tests/drivers/lv800n/lv800n_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;
using lv800n::g_lv800n;

// One operation with its expected course on a device that takes everything, and the one request to
// break in a second run. An operation can appear in several cases, to break different steps or to
// pass different values.
struct RequestCase {
    // Serves as the GoogleTest name suffix too, so it must be unique among the cases and made of
    // letters and digits.
    const char* name;
    // Wraps the operation with its arguments fixed, so operations with different signatures fit
    // one table.
    std::function<int()> call;
    // Not 0 throughout: the two paper reads answer 1 when their request succeeds.
    int answer;     // with every request going through
    // Pauses count because their place matters: a motor run of 2 seconds is 0x81, a pause of 2000
    // ms, then 0x82. A test of the requests alone would miss a lost wait.
    Strings seen;   // requests and pauses
    // For an operation with several requests this picks the step to break: the gain case breaks
    // the write 0x60, the offset case the store 0x71 that follows it.
    uint8_t fail_code;
    // The direction of that request: true for a read from the device, false for a write to it.
    bool fail_in;
    // Usually 4 or 99, depending on the operation. It is 0 where the failure is passed over, as
    // with the load 0x75 of the factory setting, whose answer comes from the store 0x71 alone.
    int failed;     // the answer when that request fails
};

// Lets GoogleTest show the case by name in its messages instead of dumping the struct's bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class Lv800nOperations : public Lv800nTest, public ::testing::WithParamInterface<RequestCase> {};

// The device is opened again before the failing run, so both runs start from the same block. The
// setters depend on it, as they change one value and send its neighbours back: gain 7 on 30 12 80
// 84 goes out as 0x0712, 0x8084, and offset 5 as 0x3005, 0x8084.
TEST_P(Lv800nOperations, SendTheirRequestsAndAnswerTheirFailure) {
    const RequestCase& c = GetParam();
    OpenLv800n(0xB300);
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_THAT(Seen(), ElementsAreArray(c.seen));

    OpenLv800n(0xB300);
    // Breaks the first request with this code and direction. The second run checks the answer
    // alone, not which requests still went out after the failure.
    FailNth(c.fail_code, c.fail_in, 1);
    EXPECT_EQ(c.call(), c.failed);
}

// Shared targets for the reading operations, at namespace scope so that the lambdas need no
// capture. The table checks requests and answers; the values read are checked in the reader test
// below.
uint8_t byte_out = 0;
uint32_t word_out = 0;
lv800::AdcGroupBytes group_out{};

// After an open on 0xB300: ADC group 0 30 12 80 84, configuration 40 01 80 90, speed index 6,
// LED 200 (0xC8) and direction 1 in the device's block; eject delay base 167.
INSTANTIATE_TEST_SUITE_P(
    Requests, Lv800nOperations,
    ::testing::Values(
        RequestCase{"UseOption", [] { return lv800n::LV800N_SetReq197(3, 4, g_lv800n); }, 0,
                    {Out(0xC5, 3, 4)}, 0xC5, false, 99},
        RequestCase{"OptionC6", [] { return lv800n::LV800N_SetReq198(5, g_lv800n); }, 0,
                    {Out(0xC6, 5)}, 0xC6, false, 99},
        RequestCase{"DefaultSetting", [] { return lv800n::LV800N_KM_DefaultSetting(g_lv800n); },
                    0, {Out(0x70)}, 0x70, false, 4},
        RequestCase{"FactorySettingAnswersTheStore",
                    [] { return lv800n::LV800N_KM_FactorySetting(g_lv800n); }, 0,
                    {Out(0x75), Out(0x71)}, 0x71, false, 4},
        RequestCase{"FactorySettingLooksNotAtTheLoad",
                    [] { return lv800n::LV800N_KM_FactorySetting(g_lv800n); }, 0,
                    {Out(0x75), Out(0x71)}, 0x75, false, 0},
        RequestCase{"TDelay", [] { return lv800n::LV800N_KM_TDelay(7, g_lv800n); }, 0,
                    {Out(0xBF, 7)}, 0xBF, false, 4},
        RequestCase{"IsDevice", [] { return lv800n::LV800N_KM_IsDevice(g_lv800n); }, 0,
                    {In(0x51, 4)}, 0x51, true, 4},
        RequestCase{"LampRaw", [] { return lv800n::LV800N_SetLedBrightRaw(9, g_lv800n); }, 0,
                    {Out(0x84, 9)}, 0x84, false, 4},
        RequestCase{"MotorStart", [] { return lv800n::LV800N_MotorStart(g_lv800n); }, 0,
                    {Out(0x81)}, 0x81, false, 4},
        RequestCase{"MotorStop", [] { return lv800n::LV800N_MotorStop(g_lv800n); }, 0,
                    {Out(0x82)}, 0x82, false, 4},
        RequestCase{"UsbSpeed", [] { return lv800n::LV800N_ReadUsbSpeed(byte_out, g_lv800n); },
                    0, {In(0x54, 1)}, 0x54, true, 4},
        RequestCase{"FirmwareMajor",
                    [] { return lv800n::LV800N_KM_GetFirmwareMajorVersion(byte_out, g_lv800n); },
                    0, {In(0x53, 1)}, 0x53, true, 4},
        RequestCase{"FirmwareMinor",
                    [] { return lv800n::LV800N_KM_GetFirmwareMinorVersion(byte_out, g_lv800n); },
                    0, {In(0x50, 1)}, 0x50, true, 4},
        RequestCase{"ScanWidth", [] { return lv800n::LV800N_SetScanWidth(800, g_lv800n); }, 0,
                    {Out(0x73, 800)}, 0x73, false, 99},
        RequestCase{"ReadScanWidth",
                    [] { return lv800n::LV800N_ReadScanWidth(word_out, g_lv800n); }, 0,
                    {In(0xA0, 2)}, 0xA0, true, 99},
        RequestCase{"AdcGroup1", [] { return lv800n::LV800N_KM_GetAdcParam1(group_out, g_lv800n); },
                    0, {In(0x52, 16)}, 0x52, true, 4},
        RequestCase{"TrialGroup",
                    [] { return lv800n::LV800N_VQ_TryAdcParam0(1, 2, 3, 4, g_lv800n); }, 0,
                    {Out(0x60, 0x0102, 0x0304)}, 0x60, false, 99},
        RequestCase{"PaperPresentAnswers1",
                    [] { return lv800n::LV800N_ReadPaperPresent(word_out, g_lv800n); }, 1,
                    {In(0x51, 4)}, 0x51, true, 99},
        RequestCase{"IsPaper", [] { return lv800n::LV800N_VQ_IsPaper(word_out, g_lv800n); }, 1,
                    {In(0x51, 4)}, 0x51, true, 99},
        RequestCase{"LedBright", [] { return lv800n::LV800N_VQ_GetLedBright(&byte_out); }, 0,
                    {In(0x52, 16)}, 0x52, true, 4},
        RequestCase{"UsbSpeedEntry", [] { return lv800n::LV800N_VQ_GetUSBSpeed(&byte_out); }, 0,
                    {In(0x54, 1)}, 0x54, true, 4},
        RequestCase{"Gain", [] { return lv800n::LV800N_VQ_SetGain(7); }, 0,
                    {Out(0x60, 0x0712, 0x8084), Out(0x71)}, 0x60, false, 4},
        RequestCase{"Offset", [] { return lv800n::LV800N_VQ_SetOffset(5); }, 0,
                    {Out(0x60, 0x3005, 0x8084), Out(0x71)}, 0x71, false, 4},
        RequestCase{"Threshold", [] { return lv800n::LV800N_VQ_SetThreshold(9); }, 0,
                    {Out(0x64, 0x4001, 0x0909), Out(0x71)}, 0x64, false, 4},
        RequestCase{"AdcSpeed0", [] { return lv800n::LV800N_VQ_SetAdcSpeed(0); }, 0,
                    {Out(0x64, 0x4000, 0x8090), Out(0x71)}, 0x64, false, 4},
        RequestCase{"ReadAdcSpeed", [] { return lv800n::LV800N_VQ_GetAdcSpeed(&word_out); }, 0,
                    {In(0x52, 16)}, 0x52, true, 4},
        RequestCase{"ReadGain", [] { return lv800n::LV800N_VQ_GetGain(&byte_out); }, 0,
                    {In(0x52, 16)}, 0x52, true, 4},
        RequestCase{"ReadOffsetAnswers99", [] { return lv800n::LV800N_VQ_GetOffset(&byte_out); },
                    0, {In(0x52, 16)}, 0x52, true, 99},
        RequestCase{"ReadThreshold", [] { return lv800n::LV800N_VQ_GetThreshold(&byte_out); },
                    0, {In(0x52, 16)}, 0x52, true, 4},
        RequestCase{"MotorGo", [] { return lv800n::LV800N_VQ_MotorGo(2); }, 0,
                    {Out(0x81), Pause(2000), Out(0x82)}, 0x82, false, 4},
        RequestCase{"MotorStartEntry", [] { return lv800n::LV800N_VQ_MotorStart(); }, 0,
                    {Out(0x81)}, 0x81, false, 4},
        RequestCase{"MotorStopEntry", [] { return lv800n::LV800N_VQ_MotorStop(); }, 0,
                    {Out(0x82)}, 0x82, false, 4},
        RequestCase{"LedTestOn", [] { return lv800n::LV800N_VQ_LedStatus(1); }, 0,
                    {Out(0x83, 16)}, 0x83, false, 99},
        RequestCase{"LedTestOff", [] { return lv800n::LV800N_VQ_LedStatus(0); }, 0,
                    {Out(0x83, 0)}, 0x83, false, 99},
        RequestCase{"DefaultSettingEntry", [] { return lv800n::LV800N_VQ_DefaultSetting(); }, 0,
                    {Out(0x75), Out(0x71)}, 0x71, false, 99},
        RequestCase{"PaperOutForwardAfterTheLongerDelay",
                    [] { return lv800n::LV800N_VQ_PaperOut(); }, 0,
                    {Out(0xBE, 250), Out(0x72, 0, 0)}, 0xBE, false, 99},
        RequestCase{"PaperOutOrRejectWith0", [] { return lv800n::LV800N_PaperOutOrReject(0); },
                    0, {Out(0xBE, 250), Out(0x72, 0, 0)}, 0x72, false, 4},
        RequestCase{"RejectAtTheReverseSpeed", [] { return lv800n::LV800N_RejectPaper(); }, 0,
                    {Out(0xBE, 167), In(0x52, 16), Out(0x65, 0x0000, 0xC801), Out(0x72, 1, 0),
                     In(0x52, 16), Out(0x65, 0x0006, 0xC801)},
                    0x72, false, 4},
        RequestCase{"PaperOutOrRejectWith1", [] { return lv800n::LV800N_PaperOutOrReject(1); },
                    0,
                    {Out(0xBE, 167), In(0x52, 16), Out(0x65, 0x0000, 0xC801), Out(0x72, 1, 0),
                     In(0x52, 16), Out(0x65, 0x0006, 0xC801)},
                    0x72, false, 4},
        RequestCase{"Reset", [] { return lv800n::LV800N_VQ_Reset(); }, 0,
                    {Out(0x8D), Out(0x82), Out(0x83, 0)}, 0x8D, false, 99}),
    CaseName<RequestCase>);

using Lv800nOperationsTest = Lv800nTest;

// Reads each setting back from the device's block as it stands after the open, and checks that the
// USB speed and the scan width are also kept in the driver's own state.
TEST_F(Lv800nOperationsTest, ReadersGiveTheDevicesValues) {
    OpenLv800n(0xB300);
    // A width set on the device's side, so that the value read cannot come from the driver.
    device_state().scan_width = 700;
    uint8_t gain = 0, offset = 0, threshold = 0, led = 0, usb = 0;
    // Speed and hold start at values that differ from the expected 1 and 0, so a reader that left
    // its target untouched would be noticed.
    uint32_t speed = 9, width = 0, motor = 0, hold = 7;
    EXPECT_EQ(lv800n::LV800N_VQ_GetGain(&gain), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_GetOffset(&offset), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_GetThreshold(&threshold), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_GetAdcSpeed(&speed), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_GetLedBright(&led), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_GetUSBSpeed(&usb), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_ReadScanWidth(width, g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_GetMotorSpeed(&motor), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_VQ_Getg_UseHold_(&hold), TOLMARIX_OK);
    // Gain and offset are the first two bytes of ADC group 0, 30 12 80 84.
    EXPECT_EQ(gain, 0x30);
    EXPECT_EQ(offset, 0x12);
    // The third byte of the configuration 40 01 80 90. Setting a threshold writes the third and
    // the fourth byte, so 9 goes out as 0x0909, while the reader returns the third.
    EXPECT_EQ(threshold, 0x80);
    // The second configuration byte. Setting speed 0 changes just this one, which turns 0x4001
    // into 0x4000.
    EXPECT_EQ(speed, 1u);
    EXPECT_EQ(led, 200);
    EXPECT_EQ(usb, device_state().usb_speed);
    EXPECT_EQ(g_lv800n.base.usb_speed, device_state().usb_speed);
    EXPECT_EQ(width, 700u);
    // The read leaves a copy of the width in the driver, as it does with the USB speed above.
    EXPECT_EQ(g_lv800n.base.scan_width, 700u);
    // The motor speed is reported as its index in the device's block, 6 after this open.
    EXPECT_EQ(motor, 6u);
    EXPECT_EQ(hold, 0u);
}

TEST_F(Lv800nOperationsTest, ASpeedOtherThan0IsRefusedWithNothingSent) {
    OpenLv800n(0xB300);
    // Refused although 1 is what the device holds after the open: the value is judged by itself
    // and not against the current setting.
    EXPECT_EQ(lv800n::LV800N_VQ_SetAdcSpeed(1), 99);
    EXPECT_THAT(Sent(), IsEmpty());
}

// Follows `g_motorRunning` through a failed start, a good start, a repeated start and a failed
// stop. The flag decides whether a start sends something, so the order of these steps matters.
TEST_F(Lv800nOperationsTest, TheMotorFlagFollowsWhatTheDeviceDid) {
    OpenLv800n(0xB300);
    FailNth(0x81, false, 1);
    EXPECT_EQ(lv800n::LV800N_MotorStart(g_lv800n), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_motorRunning, 0);  // the motor did not start
    EXPECT_EQ(lv800n::LV800N_MotorStart(g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(g_motorRunning, 1);
    // Removes the requests of the two starts above, so that the empty list below speaks for the
    // repeated start alone.
    bus.clear_transcript();
    EXPECT_EQ(lv800n::LV800N_MotorStart(g_lv800n), TOLMARIX_OK);  // running already
    EXPECT_THAT(Sent(), IsEmpty());
    FailNth(0x82, false, 1);
    EXPECT_EQ(lv800n::LV800N_MotorStop(g_lv800n), TOLMARIX_DEVICE_ERROR);
    // A failed stop clears the flag all the same, unlike a failed start, which leaves it as it
    // was. So 0 here does not mean that the device confirmed the stop.
    EXPECT_EQ(g_motorRunning, 0);
    // Neither needs the scanner on.
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // The entries LV800N_VQ_MotorStart and LV800N_VQ_MotorStop differ in this: they answer scanner
    // off in the same state.
    EXPECT_EQ(lv800n::LV800N_MotorStart(g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_MotorStop(g_lv800n), TOLMARIX_OK);
}

TEST_F(Lv800nOperationsTest, TheLedTestMarkFollowsASuccessfulRequest) {
    OpenLv800n(0xB300);
    // A value other than 0 and 1 also turns the test on, and the mark is stored as 1, not as the 5
    // passed in.
    EXPECT_EQ(lv800n::LV800N_VQ_LedStatus(5), TOLMARIX_OK);
    EXPECT_EQ(g_lv800n.led_test, 1);
    FailNth(0x83, false, 1);
    EXPECT_EQ(lv800n::LV800N_VQ_LedStatus(0), 99);
    // The request to switch off did not get through, so the mark still says that the test is on.
    EXPECT_EQ(g_lv800n.led_test, 1);
}

// After its requests 0x8D, 0x82 and 0x83 the reset also drops the connection, so a caller has to
// open the device again before the next operation.
TEST_F(Lv800nOperationsTest, AResetClosesTheLink) {
    OpenLv800n(0xB300);
    EXPECT_EQ(lv800n::LV800N_VQ_Reset(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 0);
    uint32_t status = 0;
    // The device error, and not the scanner-off answer, shows that the link itself is gone.
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_DEVICE_ERROR);  // not open
}

// Both values wait in the driver until another operation uses them. For the reverse speed that is
// the reject, which is run here to show the value arriving at the device.
TEST_F(Lv800nOperationsTest, SettersKeepTheirValueAndSendNothing) {
    OpenLv800n(0xB300);
    EXPECT_EQ(lv800n::LV800N_SetSelectParam(4), TOLMARIX_OK);
    EXPECT_EQ(lv800n::LV800N_SetReverseSpeed(3), TOLMARIX_OK);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(g_lv800n.base.select_param, 4);
    EXPECT_EQ(g_lv800n.reverse_speed, 3u);
    // The reject then runs at speed index 3 and goes back to 6.
    EXPECT_EQ(lv800n::LV800N_RejectPaper(), TOLMARIX_OK);
    // The first half of 0x65 is the speed index; 0xC801 is LED 200 and direction 1, taken over
    // from the block read just before so that they survive the change. The eject 0x72 has to lie
    // between the two speed writes, or the paper would move at the normal speed 6.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 167), In(0x52, 16), Out(0x65, 0x0003, 0xC801),
                                    Out(0x72, 1, 0), In(0x52, 16), Out(0x65, 0x0006, 0xC801)));
}

// An operation that needs the scanner on, with the log line it prints when the scanner is off.
struct OffCase {
    const char* name;
    std::function<int()> call;
    // The whole output of the call, compared character by character with its spelling and line
    // end, so a reworded message must be changed here too.
    const char* text;
};

// With the scanner off: 6, nothing sent, and while the log switch is on the operation's line.
TEST_F(Lv800nOperationsTest, NeedTheScannerOn) {
    // The prefix in the text is not derived from the function's name: entries log as VQ_ without
    // LV800N_, and the USB speed entry logs as VQ_GetSpeed. The values passed are ones the
    // operations otherwise accept, such as ADC speed 0, so the refusal can be put down to the
    // scanner.
    const OffCase cases[] = {
        {"TDelay", [] { return lv800n::LV800N_KM_TDelay(1, g_lv800n); },
         "LV800N_KM_TDelay : make sure that feeder eanbled.\n"},
        {"IsDevice", [] { return lv800n::LV800N_KM_IsDevice(g_lv800n); },
         "LV800N_KM_IsDevice : LV800N_KM_ScannerOn() Fail Status\n"},
        {"AdcGroup1", [] { return lv800n::LV800N_KM_GetAdcParam1(group_out, g_lv800n); },
         "LV800N_KM_GetAdcParam1 : make sure that feeder eanbled.\n"},
        {"TrialGroup", [] { return lv800n::LV800N_VQ_TryAdcParam0(1, 2, 3, 4, g_lv800n); },
         "VQ_TryAdcParam0 : make sure that feeder eanbled.\n"},
        {"IsPaper", [] { return lv800n::LV800N_VQ_IsPaper(word_out, g_lv800n); },
         "VQ_IsPaper : make sure that feeder eanbled.\n"},
        {"LedBright", [] { return lv800n::LV800N_VQ_GetLedBright(&byte_out); },
         "VQ_GetLedBright : make sure that feeder eanbled.\n"},
        {"MotorSpeed", [] { return lv800n::LV800N_VQ_GetMotorSpeed(&word_out); },
         "VQ_GetMotorSpeed : make sure that feeder eanbled.\n"},
        {"UsbSpeed", [] { return lv800n::LV800N_VQ_GetUSBSpeed(&byte_out); },
         "VQ_GetSpeed : make sure that feeder eanbled.\n"},
        {"Gain", [] { return lv800n::LV800N_VQ_SetGain(1); },
         "VQ_SetGain : make sure that feeder eanbled.\n"},
        {"Offset", [] { return lv800n::LV800N_VQ_SetOffset(1); },
         "VQ_SetOffset : make sure that feeder eanbled.\n"},
        {"Threshold", [] { return lv800n::LV800N_VQ_SetThreshold(1); },
         "VQ_SetThreshold : make sure that feeder eanbled.\n"},
        {"AdcSpeed", [] { return lv800n::LV800N_VQ_SetAdcSpeed(0); },
         "VQ_SetAdcSpeed : make sure that feeder eanbled.\n"},
        {"ReadAdcSpeed", [] { return lv800n::LV800N_VQ_GetAdcSpeed(&word_out); },
         "VQ_GetAdcSpeed : make sure that feeder eanbled.\n"},
        {"ReadGain", [] { return lv800n::LV800N_VQ_GetGain(&byte_out); },
         "VQ_GetGain : make sure that feeder eanbled.\n"},
        {"ReadOffset", [] { return lv800n::LV800N_VQ_GetOffset(&byte_out); },
         "VQ_GetOffset : make sure that feeder eanbled.\n"},
        {"ReadThreshold", [] { return lv800n::LV800N_VQ_GetThreshold(&byte_out); },
         "VQ_GetThreshold : make sure that feeder eanbled.\n"},
        {"MotorGo", [] { return lv800n::LV800N_VQ_MotorGo(1); },
         "VQ_MotorGo : make sure that feeder eanbled.\n"},
        {"MotorStart", [] { return lv800n::LV800N_VQ_MotorStart(); },
         "VQ_MotorStart : make sure that feeder eanbled.\n"},
        {"MotorStop", [] { return lv800n::LV800N_VQ_MotorStop(); },
         "VQ_MotorStop : make sure that feeder eanbled.\n"},
        {"Reset", [] { return lv800n::LV800N_VQ_Reset(); },
         "VQ_Reset : make sure that feeder eanbled.\n"},
        {"LedTest", [] { return lv800n::LV800N_VQ_LedStatus(1); },
         "VQ_LedStatus : make sure that feeder eanbled.\n"},
        {"DefaultSetting", [] { return lv800n::LV800N_VQ_DefaultSetting(); },
         "VQ_DefaultSetting : make sure that feeder eanbled.\n"},
        {"Hold", [] { return lv800n::LV800N_VQ_Getg_UseHold_(&word_out); },
         "VQ_Getg_UseHold_ : make sure that feeder eanbled.\n"},
        {"PaperOut", [] { return lv800n::LV800N_VQ_PaperOut(); },
         "VQ_PaperOut : make sure that feeder eanbled.\n"},
    };
    // The link is open and just the scanner is off; with a closed link the answer could come from
    // the connection instead.
    OpenLv800n(0xB300, false);
    lv800n::LV800N_EnableLog(g_lv800n);
    for (const OffCase& c : cases) {
        // Starts each case with an empty transcript, so a request is blamed on the operation that
        // sent it.
        bus.clear_transcript();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(c.call(), TOLMARIX_SCANNER_OFF) << c.name;
        // Fetching the text also ends the capture. GoogleTest allows one stdout capture at a time,
        // so this has to happen before the next pass begins another.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.text) << c.name;
        EXPECT_THAT(Sent(), IsEmpty()) << c.name;
    }
    lv800n::LV800N_DisableLog(g_lv800n);
    ::testing::internal::CaptureStdout();
    // With the log off the refusal stays the same and just the line is gone: the switch affects
    // the output, not the answer.
    EXPECT_EQ(lv800n::LV800N_VQ_SetGain(1), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// One capture spans four calls, so the test fixes the order of the lines as well as their wording.
// Two calls are made to fail and two succeed, which shows that success is logged too.
TEST_F(Lv800nOperationsTest, LogLinesOfTheSettingsAndTheClose) {
    OpenLv800n(0xB300);
    lv800n::LV800N_EnableLog(g_lv800n);
    // Breaks the store, the second request of the factory setting. A failed load 0x75 would not
    // change the answer, as the request table shows.
    FailNth(0x71, false, 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(lv800n::LV800N_KM_FactorySetting(g_lv800n), TOLMARIX_DEVICE_ERROR);
    uint8_t major = 7;
    FailNth(0x53, true, 1);
    EXPECT_EQ(lv800n::LV800N_KM_GetFirmwareMajorVersion(major, g_lv800n), TOLMARIX_DEVICE_ERROR);
    // The gain goes into the variable of the failed version read; its value does not matter here,
    // just the success line.
    EXPECT_EQ(lv800n::LV800N_VQ_GetGain(&major), TOLMARIX_OK);
    // The close comes last because the calls before it need the open link.
    EXPECT_EQ(lv800n::LV800N_KM_DeviceClose(g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800N_KM_FactorySetting : failure in setting option\n"
              "LV800N_KM_GetFirmwareMajorVersion : Failure\n"
              "VQ_GetGain : succeeded\n"
              "LV800N_KM_DeviceClose : Succeeded\n");
}

}  // namespace
}  // namespace tolmarix::testing
