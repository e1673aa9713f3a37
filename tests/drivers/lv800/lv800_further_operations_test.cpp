// The LV800 driver's operations that no exported function reaches: its further requests, the
// close, the scan width and cached settings, the entry operations the front end does not call,
// the raw front-side scan to a file and the raw buffer read.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "device/usb_link.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_scan.h"
#include "drivers/lv800/lv800_settings.h"
#include "tests/drivers/lv800/lv800_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using lv800::g_lv800;
using testing::In;
using testing::Out;
using testing::Pause;
using Strings = std::vector<std::string>;

// Opens the LV800 before each test, so the tests start with the scanner on and an empty transcript
// and can compare Sent() with their own requests alone.
class Lv800Further : public testing::Lv800Test {
protected:
    void SetUp() override { OpenLv800(); }
    // The device's parameter block, current and as the next read gives it.
    void SetBlock(const std::array<uint8_t, 16>& block) { device_state().current.adc = block; }
    // Picks the requests with this code and direction out of the transcript, in the order they
    // were sent, so at(0) is the first. The result is a copy and outlives a later
    // clear_transcript().
    std::vector<sim::Request> RequestsOf(uint8_t code, bool in = false) const {
        std::vector<sim::Request> out;
        for (const auto& r : bus.requests())
            if (r.request == code && r.in() == in) out.push_back(r);
        return out;
    }
    // Runs the call with stdout captured and returns what it printed. An ASSERT that fails inside
    // the lambda leaves the lambda but not the test, so the capture is still ended here.
    static std::string Printed(const std::function<void()>& call) {
        ::testing::internal::CaptureStdout();
        call();
        return ::testing::internal::GetCapturedStdout();
    }
};

// ---- requests --------------------------------------------------------------------------------

struct RequestCase {
    const char* name;
    // A plain function pointer, so the table's lambdas cannot capture; they reach g_lv800 because
    // it is a global.
    int (*call)();
    // The whole transcript of a successful call, in order.
    Strings sent;
    // The request made to fail in the second call. For FactorySetting it is 0x71, the second of
    // two, so a failure in the last step must be reported too.
    uint8_t failing;
    bool in;
};

// GoogleTest finds this by argument lookup and shows the case name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class Lv800Requests : public Lv800Further, public ::testing::WithParamInterface<RequestCase> {};

// Calls the operation twice: once to compare its requests, then with one of them failing to see
// the error come back.
TEST_P(Lv800Requests, SendTheirRequestsAndAnswer4WhenTheyFail) {
    const RequestCase& c = GetParam();
    ASSERT_EQ(c.call(), TOLMARIX_OK);
    EXPECT_EQ(Sent(), c.sent);
    // The first MotorStart leaves the flag at 1, and with it set the second call would answer OK
    // without sending the request that is to fail. The other cases don't depend on it.
    g_motorRunning = 0;
    // The count starts here, not at the open: 1 means the next request with this code, although
    // the first call has already sent one.
    FailNth(c.failing, c.in, 1);
    EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Lv800Further, Lv800Requests,
    ::testing::Values(
        RequestCase{"TDelay", [] { return lv800::LV800_KM_TDelay(9, g_lv800); }, {Out(0xBF, 9)},
                    0xBF, false},
        RequestCase{"IsDevice", [] { return lv800::LV800_KM_IsDevice(g_lv800); }, {In(0x51, 4)},
                    0x51, true},
        RequestCase{"FactorySetting", [] { return lv800::LV800_FactorySetting(g_lv800); },
                    {Out(0x75), Out(0x71)}, 0x71, false},
        RequestCase{"Req197", [] { return lv800::LV800_SetReq197(3, 4, g_lv800); },
                    {Out(0xC5, 3, 4)}, 0xC5, false},
        RequestCase{"Req198", [] { return lv800::LV800_SetReq198(5, g_lv800); }, {Out(0xC6, 5)},
                    0xC6, false},
        RequestCase{"LedBrightRaw", [] { return lv800::LV800_SetLedBrightRaw(0x30, g_lv800); },
                    {Out(0x84, 0x30)}, 0x84, false},
        RequestCase{"MotorStart", [] { return lv800::LV800_MotorStart(g_lv800); }, {Out(0x81)},
                    0x81, false},
        RequestCase{"Reset", [] { return lv800::LV800_Reset(g_lv800); }, {Out(0x8D)}, 0x8D, false}),
    testing::CaseName<RequestCase>);

TEST_F(Lv800Further, RefusalsPrintTheirLineOnlyWhileTheLogSwitchIsOn) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Drops what switching off has sent, so the IsEmpty() at the end speaks for the refused calls
    // alone.
    bus.clear_transcript();
    EXPECT_EQ(Printed([] { EXPECT_EQ(lv800::LV800_KM_TDelay(1, g_lv800), TOLMARIX_SCANNER_OFF); }),
              "");
    // The switch stays on for the rest of the test. The lines below are compared to the letter,
    // newline included.
    lv800::LV800_EnableLog(g_lv800);
    EXPECT_EQ(Printed([] { lv800::LV800_KM_TDelay(1, g_lv800); }),
              "LV800_KM_TDelay : make sure that feeder eanbled.\n");
    EXPECT_EQ(Printed([] { EXPECT_EQ(lv800::LV800_KM_IsDevice(g_lv800), TOLMARIX_SCANNER_OFF); }),
              "LV800_KM_IsDevice : LV800_KM_ScannerOn() Fail Status\n");
    // Called outside Printed(), so just its code is checked here, not its output.
    EXPECT_EQ(lv800::LV800_MotorStart(g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Lv800Further, ARunningMotorIsNotStartedAgain) {
    ASSERT_EQ(lv800::LV800_MotorStart(g_lv800), TOLMARIX_OK);
    EXPECT_EQ(g_motorRunning, 1);
    bus.clear_transcript();
    // With g_motorRunning at 1 the call answers OK and sends nothing, so OK does not prove that a
    // 0x81 went out.
    EXPECT_EQ(lv800::LV800_MotorStart(g_lv800), TOLMARIX_OK);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Lv800Further, TheCloseSwitchesOffAndClosesTheLink) {
    EXPECT_EQ(lv800::LV800_CloseDevice(g_lv800), TOLMARIX_OK);
    // 0x82 stops the motor and goes out before 0x83 with 0; both need the link, so they must
    // precede its close.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x82), Out(0x83, 0)));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_STREQ(lv800::kOperations.version, "Tolmarix_LV800.A.6");
}

TEST_F(Lv800Further, TheCachedSettingsAndTheScanWidth) {
    uint32_t value = 0;
    // The line count and the hold flag are set directly in the driver's globals and read back from
    // there, which is why the transcript is still empty after both getters.
    g_lv800.line_number = 1234;
    ASSERT_EQ(lv800::LV800_GetLineCount(value, g_lv800), TOLMARIX_OK);
    EXPECT_EQ(value, 1234u);
    g_useHold = 1;
    ASSERT_EQ(lv800::LV800_GetUseHold(value), TOLMARIX_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_THAT(Sent(), IsEmpty());
    // The scan width operations answer 1 and 0.
    ASSERT_EQ(lv800::LV800_SetScanWidth(432, g_lv800), 1);
    EXPECT_EQ(device_state().scan_width, 432);
    // Changed on the device behind the driver's back: 864 can reach the value and the cache only
    // through a real read, as the last width written was 432.
    device_state().scan_width = 864;
    ASSERT_EQ(lv800::LV800_ReadScanWidth(value, g_lv800), 1);
    EXPECT_EQ(value, 864u);
    EXPECT_EQ(g_lv800.scan_width, 864);
    // For these two operations 0 means that the request failed, so their result must not be tested
    // against TOLMARIX_OK like the others.
    FailNth(0xA0, true, 1);
    EXPECT_EQ(lv800::LV800_ReadScanWidth(value, g_lv800), 0);
    FailNth(0x73, false, 1);
    EXPECT_EQ(lv800::LV800_SetScanWidth(100, g_lv800), 0);
    // Neither the failed read nor the failed write of 100 touches the cached width; it keeps the
    // 864 of the last good read.
    EXPECT_EQ(g_lv800.scan_width, 864);
}

// ---- entry operations ------------------------------------------------------------------------

struct EntryCase {
    const char* name;
    const char* refusal;  // the name its refusal prints
    std::function<int()> call;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Lv800Entries : public Lv800Further, public ::testing::WithParamInterface<EntryCase> {};

// Each entry must check the scanner state before it does anything else: the answer, the one
// printed line and the empty transcript are checked together.
TEST_P(Lv800Entries, RefuseWithTheScannerOffSendingNothing) {
    const EntryCase& c = GetParam();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Without the log switch the refusal prints nothing and the comparison below would fail.
    lv800::LV800_EnableLog(g_lv800);
    bus.clear_transcript();
    EXPECT_EQ(Printed([&] { EXPECT_EQ(c.call(), TOLMARIX_SCANNER_OFF); }),
              std::string(c.refusal) + " : make sure that feeder eanbled.\n");
    EXPECT_THAT(Sent(), IsEmpty());
}

// Targets for the getters in the table. They are at namespace scope so that lambdas without
// captures can take their address; no test looks at their values.
uint8_t byte_out;
uint32_t word_out;

// The second column is what the entry really prints, which is not always its own name:
// GetMotorSpeed prints the setter's, and LV800_RejectPaper prints LV800_VQ_Reject.
INSTANTIATE_TEST_SUITE_P(
    Lv800Further, Lv800Entries,
    ::testing::Values(
        EntryCase{"PaperOut", "LV800_VQ_PaperOut", lv800::LV800_VQ_PaperOut},
        EntryCase{"GetLedBright", "LV800_VQ_GetLedBright",
                  [] { return lv800::LV800_VQ_GetLedBright(&byte_out); }},
        EntryCase{"LedStatus", "LV800_VQ_LedStatus", [] { return lv800::LV800_VQ_LedStatus(16); }},
        EntryCase{"DefaultSetting", "LV800_VQ_DefaultSetting", lv800::LV800_VQ_DefaultSetting},
        EntryCase{"SetAdcSpeed", "LV800_VQ_SetAdcSpeed",
                  [] { return lv800::LV800_VQ_SetAdcSpeed(1); }},
        EntryCase{"SetGain", "LV800_VQ_SetGain", [] { return lv800::LV800_VQ_SetGain(1); }},
        EntryCase{"SetOffset", "LV800_VQ_SetOffset", [] { return lv800::LV800_VQ_SetOffset(1); }},
        EntryCase{"SetThreshold", "LV800_VQ_SetThreshold",
                  [] { return lv800::LV800_VQ_SetThreshold(1); }},
        EntryCase{"GetAdcSpeed", "LV800_VQ_GetAdcSpeed",
                  [] { return lv800::LV800_VQ_GetAdcSpeed(&word_out); }},
        EntryCase{"GetGain", "LV800_VQ_GetGain", [] { return lv800::LV800_VQ_GetGain(&byte_out); }},
        EntryCase{"GetOffset", "LV800_VQ_GetOffset",
                  [] { return lv800::LV800_VQ_GetOffset(&byte_out); }},
        EntryCase{"GetThreshold", "LV800_VQ_GetThreshold",
                  [] { return lv800::LV800_VQ_GetThreshold(&byte_out); }},
        EntryCase{"GetUSBSpeed", "LV800_VQ_GetUSBSpeed",
                  [] { return lv800::LV800_VQ_GetUSBSpeed(&byte_out); }},
        EntryCase{"SetMotorSpeed", "LV800_VQ_SetMotorSpeed",
                  [] { return lv800::LV800_VQ_SetMotorSpeed(3); }},
        EntryCase{"GetMotorSpeedRefusesAsTheSetter", "LV800_VQ_SetMotorSpeed",
                  [] { return lv800::LV800_VQ_GetMotorSpeed(&word_out); }},
        EntryCase{"MotorGo", "LV800_VQ_MotorGo", [] { return lv800::LV800_VQ_MotorGo(1); }},
        EntryCase{"MotorStart", "LV800_VQ_MotorStart", lv800::LV800_VQ_MotorStart},
        EntryCase{"MotorStop", "LV800_VQ_MotorStop", lv800::LV800_VQ_MotorStop},
        EntryCase{"Reset", "LV800_VQ_Reset", lv800::LV800_VQ_Reset},
        EntryCase{"GetUseHold", "LV800_VQ_Getg_UseHold_",
                  [] { return lv800::LV800_VQ_Getg_UseHold_(&word_out); }},
        EntryCase{"RejectPaper", "LV800_VQ_Reject", lv800::LV800_RejectPaper}),
    testing::CaseName<EntryCase>);

// With the cached group 0 (1, 2, 3, 4) and configuration (5, 6, 7, 8), each setter changes its
// field alone.
TEST_F(Lv800Further, TheSingleFieldSettersWriteTheOtherFieldsAsCached) {
    // The calls below build on each other: a setter also updates the cache, so the next one sends
    // the earlier value along.
    g_lv800.adc.side0 = {1, 2, 3, 4};
    g_lv800.adc.config = {5, 6, 7, 8};
    ASSERT_EQ(lv800::LV800_VQ_SetGain(0x11), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_SetOffset(0x22), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_SetAdcSpeed(0x33), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_SetThreshold(0x44), TOLMARIX_OK);
    // Two bytes are packed into a parameter, the first one high. Gain 0x11 replaces byte 0 of (1,
    // 2, 3, 4) and gives 0x1102, 0x0304; offset 0x22 then gives 0x1122 with the new gain. Speed
    // 0x33 is byte 1 of the configuration, hence 0x0533. The threshold fills both last bytes,
    // 0x4444. A 0x71 follows every write.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x60, 0x1102, 0x0304), Out(0x71), Out(0x60, 0x1122, 0x0304),
                                    Out(0x71), Out(0x64, 0x0533, 0x0708), Out(0x71),
                                    Out(0x64, 0x0533, 0x4444), Out(0x71)));
}

TEST_F(Lv800Further, TheSingleFieldGettersTakeTheirFieldFromTheBlock) {
    // Distinct values show which byte a getter takes: gain is byte 0 (10), offset byte 1 (11), ADC
    // speed byte 9 (21), threshold byte 10 (22) and LED byte 15 (200).
    SetBlock({10, 11, 12, 13, 0, 0, 0, 0, 20, 21, 22, 23, 9, 0, 1, 200});
    uint8_t gain = 0, offset = 0, threshold = 0, usb = 0, led = 0;
    uint32_t speed = 0;
    lv800::LV800_EnableLog(g_lv800);
    EXPECT_EQ(Printed([&] { ASSERT_EQ(lv800::LV800_VQ_GetAdcSpeed(&speed), TOLMARIX_OK); }),
              "LV800_VQ_GetAdcSpeed : succeeded\n");
    ASSERT_EQ(lv800::LV800_VQ_GetGain(&gain), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_GetOffset(&offset), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_GetThreshold(&threshold), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_GetLedBright(&led), TOLMARIX_OK);
    // The USB speed is not part of the block, so it is set separately on the device.
    device_state().usb_speed = 0x20;
    ASSERT_EQ(lv800::LV800_VQ_GetUSBSpeed(&usb), TOLMARIX_OK);
    EXPECT_EQ(speed, 21u);
    EXPECT_EQ(gain, 10);
    EXPECT_EQ(offset, 11);
    EXPECT_EQ(threshold, 22);
    EXPECT_EQ(led, 200);
    EXPECT_EQ(usb, 0x20);
    // A marker value: when the block read fails, the caller's variable must keep what it held.
    gain = 0x77;
    FailNth(0x52, true, 1);
    EXPECT_EQ(lv800::LV800_VQ_GetGain(&gain), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(gain, 0x77);
}

TEST_F(Lv800Further, PaperOutTakesTheDevicesDirection) {
    g_lv800.motor_speed = 3;
    // Byte 12 is the motor speed and byte 14 the direction, here 1; the second block below differs
    // in the direction alone.
    SetBlock({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 200});
    ASSERT_EQ(lv800::LV800_VQ_PaperOut(), TOLMARIX_OK);
    // The eject delay of speed 3 (89) with the factor 1.5 of code 1.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 133), In(0x52, 16), Out(0x72, 0, 0)));
    bus.clear_transcript();
    SetBlock({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 200});
    ASSERT_EQ(lv800::LV800_PaperOutOrReject(0), TOLMARIX_OK);
    EXPECT_EQ(Sent().back(), Out(0x72, 1, 0));
    bus.clear_transcript();
    // Without a direction the paper must not move: a failed block read ends the call before 0x72.
    // The transcript was cleared above because the earlier ejects would be found otherwise.
    FailNth(0x52, true, 1);
    EXPECT_EQ(lv800::LV800_VQ_PaperOut(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x72), IsEmpty());
}

TEST_F(Lv800Further, MotorGoRunsTheMotorForTheSecondsGiven) {
    ASSERT_EQ(lv800::LV800_VQ_MotorGo(3), TOLMARIX_OK);
    // Seen() lists the pauses among the requests, so it shows that the wait lies between start and
    // stop: 3 seconds are 3000 ms.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x81), Pause(3000), Out(0x82)));
    EXPECT_EQ(g_motorRunning, 0);
    // A motor that could not be stopped is reported even though its start succeeded.
    FailNth(0x82, false, 1);
    EXPECT_EQ(lv800::LV800_VQ_MotorGo(0), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Lv800Further, ThePassThroughEntries) {
    uint32_t value = 0;
    g_lv800.motor_speed = 7;
    ASSERT_EQ(lv800::LV800_VQ_GetMotorSpeed(&value), TOLMARIX_OK);
    EXPECT_EQ(value, 7u);
    g_useHold = 0;
    ASSERT_EQ(lv800::LV800_VQ_Getg_UseHold_(&value), TOLMARIX_OK);
    EXPECT_EQ(value, 0u);
    int dpi = 0;
    ASSERT_EQ(lv800::LV800_VQ_GetImageDPI(&dpi), TOLMARIX_OK);
    EXPECT_EQ(dpi, 200);
    lv800::LV800_SetSelectParam(5);
    EXPECT_EQ(g_lv800.select_param, 5);
    // This line is printed although the log switch has not been turned on in this test, unlike the
    // refusals.
    EXPECT_EQ(Printed([] { ASSERT_EQ(lv800::LV800_SetHVTimeEntry(40, 2), TOLMARIX_OK); }),
              "HVTime[40][2]\n");
    ASSERT_EQ(lv800::LV800_RejectPaper(), TOLMARIX_OK);
    EXPECT_EQ(Sent().back(), Out(0x72, 1, 0));
    ASSERT_EQ(lv800::LV800_VQ_DefaultSetting(), TOLMARIX_OK);
    ASSERT_EQ(lv800::LV800_VQ_LedStatus(16), TOLMARIX_OK);
    EXPECT_EQ(device_state().led, 16);
}

// ---- raw front side and raw buffer -----------------------------------------------------------

TEST_F(Lv800Further, TheRawFrontSideScanWritesTheAnnouncedLinesAsSent) {
    testing::TempDir dir;
    scanner().raw_one_sided = true;
    // The device's announced count sets the length of the file; the call itself is given no number
    // of lines.
    scanner().announced_lines = 40;
    g_lv800.adc.side0 = {1, 2, 3, 4};
    g_lv800.adc.side1 = {5, 6, 7, 8};
    const std::string path = dir.file("front.raw");
    ASSERT_EQ(lv800::LV800_ScanToRawFile(path.c_str(), 3, 2, g_lv800), TOLMARIX_OK);
    EXPECT_EQ(testing::ReadFile(path), scanner().raw_rows(40, 1));
    // The first parameter of a group write holds bytes 0 and 1 of that group, so 5 and 6 become
    // 0x0506.
    EXPECT_EQ(RequestsOf(0x61, false).at(0).value, 0x0506) << "group 1 as the driver keeps it";
    EXPECT_EQ(RequestsOf(0x60, false).at(0).value, 0x0102);
    // The last argument, 2, goes into the start shifted left by two bits, as 8; the 3 is passed on
    // unchanged as the other parameter.
    EXPECT_EQ(Starts(), Strings{In(0x85, 2, 2 << 2, 3)});
}

TEST_F(Lv800Further, TheRawFrontSideScanAnswersEachFailure) {
    testing::TempDir dir;
    const std::string path = dir.file("front.raw");
    // The directory does not exist, so the file cannot be created; this has a code of its own,
    // apart from the device errors.
    EXPECT_EQ(lv800::LV800_ScanToRawFile(dir.file("none/x.raw").c_str(), 0, 0, g_lv800),
              TOLMARIX_FAILURE);
    FailNth(0x64, false, 1);
    EXPECT_EQ(lv800::LV800_ScanToRawFile(path.c_str(), 0, 0, g_lv800), TOLMARIX_SCANNER_OFF)
        << "the block step's own code";
    // The 0x64 failure was used up by the call before, so this one gets past the block step and
    // fails at the start.
    FailNth(0x85, true, 1);
    EXPECT_EQ(lv800::LV800_ScanToRawFile(path.c_str(), 0, 0, g_lv800), TOLMARIX_DEVICE_ERROR);
    // Comes last, as every later scan would be refused.
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(lv800::LV800_ScanToRawFile(path.c_str(), 0, 0, g_lv800), TOLMARIX_SCANNER_OFF);
}

TEST_F(Lv800Further, TheRawBufferReadTakesTheInfoAndOneBlock) {
    std::vector<uint8_t> buffer(65536), small(100);
    uint32_t a = 0, b = 0;
    // 100 bytes cannot hold the block, and the size is checked before any request goes out.
    EXPECT_EQ(lv800::LV800_ReadRawBuffer(small, a, b, g_lv800), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    // The two info values are returned through a and b, in this order.
    device_state().buffer_info = {7, 8};
    // The block is queued in advance at the full 65536 bytes that the buffer takes.
    bus.device(0).queue_in(std::vector<uint8_t>(65536, 0x3C));
    ASSERT_EQ(lv800::LV800_ReadRawBuffer(buffer, a, b, g_lv800), TOLMARIX_OK);
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 8u);
    EXPECT_EQ(buffer[0], 0x3C);
    FailNth(0x59, true, 1);
    EXPECT_EQ(lv800::LV800_ReadRawBuffer(buffer, a, b, g_lv800), TOLMARIX_DEVICE_ERROR);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(lv800::LV800_ReadRawBuffer(buffer, a, b, g_lv800), TOLMARIX_SCANNER_OFF);
}

}  // namespace
}  // namespace tolmarix
