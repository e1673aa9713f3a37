// The PTW5 driver's operations that no export reaches: the single requests beside its open,
// the LED, scan width, motor, reset, hold, use option and paper eject operations, the raw buffer
// read, and the infrared sensitivity operations.
#include <array>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/ptw5/ptw5_fixture.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_scan.h"
#include "drivers/ptw5/ptw5_calibration.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_sheet.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::Sleep;
using Strings = std::vector<std::string>;

// Each test starts with word 0xBA00 opened, the scanner still off and the open's requests cleared.
// Tests of operations that need the scanner on therefore call VQ_ScannerOn themselves. That call
// adds nothing to Sent(), so the expected lists hold only what the tested operation sends.
class Ptw5Further : public testing::Ptw5Test {
protected:
    void SetUp() override { OpenPtw5(); }
};

// ---- single requests -----------------------------------------------------------------------

struct RequestCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // A plain function pointer: operations without parameters go in directly, the others through
    // lambdas that capture nothing.
    int (*call)();
    // Everything one successful call sends, in order.
    Strings sent;
    uint8_t code;  // the request whose failure shows
    bool in;
};

// googletest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// The scanner state comes from Ptw5Further and the case from the parameter interface, so each row
// runs against a freshly opened scanner.
class SingleRequests : public Ptw5Further, public ::testing::WithParamInterface<RequestCase> {};

// The operation runs twice. The first call must succeed and send exactly the listed requests.
// FailNth counts from the moment it is armed, so its 1 means the request of the second call, not
// the one already sent.
TEST_P(SingleRequests, SendTheirRequestAndAnswer4WhenItFails) {
    const RequestCase& c = GetParam();
    // Reset and the two paper eject operations answer TOLMARIX_SCANNER_OFF without this, before
    // they send anything.
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(c.call(), TOLMARIX_OK);
    EXPECT_EQ(Sent(), c.sent);
    FailNth(c.code, c.in, 1);
    EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
}

// A non-zero LED level is sent as 16, whatever its size (5 gives 16), and 0 as 0. The sensitivity
// write picks 0xD7 when its last argument is 0 and 0xD8 for the 9 used here. It packs the low byte
// of the first argument above the low nibbles of the third and second: 0x1AB, 0x12, 0x34 give
// 0xAB42, and 1, 2, 3 give 0x0132. The fourth goes in the index, limited to ten bits, so 0x7FF
// arrives as 0x3FF.
INSTANTIATE_TEST_SUITE_P(
    Ptw5Further, SingleRequests,
    ::testing::Values(
        RequestCase{"TDelay", [] { return ptw5::PTW5_KM_TDelay(7); }, {Out(0xBF, 7)}, 0xBF, false},
        RequestCase{"ProbeStatus", ptw5::PTW5_ProbeStatus, {In(0x51, 4)}, 0x51, true},
        RequestCase{"Reset", ptw5::PTW5_Reset, {Out(0x8D)}, 0x8D, false},
        RequestCase{"LedOn", [] { return ptw5::PTW5_SetLed(5); }, {Out(0x83, 16)}, 0x83, false},
        RequestCase{"LedOff", [] { return ptw5::PTW5_SetLed(0); }, {Out(0x83, 0)}, 0x83, false},
        RequestCase{"EjectMode1", [] { return ptw5::PTW5_PaperEjectMode1(9); },
                    {Out(0x78, 1, 9)}, 0x78, false},
        RequestCase{"EjectMode0", [] { return ptw5::PTW5_PaperEjectMode0(9); },
                    {Out(0x78, 0, 9)}, 0x78, false},
        RequestCase{"UserSensitivity0",
                    [] { return ptw5::PTW5_WriteUserSensitivity(0x1AB, 0x12, 0x34, 0x7FF, 0); },
                    {Out(0xD7, 0xAB42, 0x3FF)}, 0xD7, false},
        RequestCase{"UserSensitivity1",
                    [] { return ptw5::PTW5_WriteUserSensitivity(1, 2, 3, 4, 9); },
                    {Out(0xD8, 0x0132, 4)}, 0xD8, false}),
    [](const auto& info) { return std::string(info.param.name); });

// 0xBA is the high byte of the firmware word the fixture opened with.
TEST_F(Ptw5Further, TheByteReadsGiveTheDevicesByteOnlyOnSuccess) {
    device().usb_speed = 0x20;
    uint8_t byte = 0;
    ASSERT_EQ(ptw5::PTW5_ReadFirmwareMajor2(byte), TOLMARIX_OK);
    EXPECT_EQ(byte, 0xBA);
    ASSERT_EQ(ptw5::PTW5_ReadUsbSpeed(byte), TOLMARIX_OK);
    EXPECT_EQ(byte, 0x20);
    EXPECT_THAT(Sent(), ElementsAre(In(0x53, 1), In(0x54, 1)));
    // A value neither read returned before, so the last check shows that both failed reads left
    // the caller's byte alone.
    byte = 0xEE;
    FailNth(0x53, true, 1);
    EXPECT_EQ(ptw5::PTW5_ReadFirmwareMajor2(byte), TOLMARIX_DEVICE_ERROR);
    FailNth(0x54, true, 1);
    EXPECT_EQ(ptw5::PTW5_ReadUsbSpeed(byte), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(byte, 0xEE);
}

// The LED and motor requests must go out before the link closes, since nothing can be sent
// afterwards. The flag and the link state are checked separately because the transcript shows
// neither.
TEST_F(Ptw5Further, TheCloseSwitchesTheScannerOffAndClosesTheLink) {
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(ptw5::PTW5_DeviceClose(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x83, 0), Out(0x82)));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
}

// ---- settings and sheet ----------------------------------------------------------------------

TEST_F(Ptw5Further, TheLedBrightnessAndTheScanWidthComeFromTheDevice) {
    uint8_t level = 0;
    device().current.adc[15] = 0x42;  // Led_bright
    ASSERT_EQ(ptw5::PTW5_GetLedBright(driver(), level), TOLMARIX_OK);
    EXPECT_EQ(level, 0x42);
    EXPECT_EQ(driver().adc.Led_bright, 0x42);
    // The scan width operations answer 1 and 0.
    ASSERT_EQ(ptw5::PTW5_SetScanWidth(driver(), 432), 1);
    EXPECT_EQ(device().scan_width, 432);
    EXPECT_EQ(driver().scan_width, 432);
    // The device's width is changed behind the driver's back. The read must return 864 and also
    // replace the cached 432.
    device().scan_width = 864;
    uint32_t width = 0;
    ASSERT_EQ(ptw5::PTW5_GetScanWidth(driver(), width), 1);
    EXPECT_EQ(width, 864u);
    EXPECT_EQ(driver().scan_width, 864);

    // From here each request fails once. The caller's level stays 7, and the refused width of 100
    // must not reach the cache, which the last line still finds at 864.
    FailNth(0x52, true, 1);
    level = 7;
    EXPECT_EQ(ptw5::PTW5_GetLedBright(driver(), level), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(level, 7);
    FailNth(0x73, false, 1);
    EXPECT_EQ(ptw5::PTW5_SetScanWidth(driver(), 100), 0);
    FailNth(0xA0, true, 1);
    EXPECT_EQ(ptw5::PTW5_GetScanWidth(driver(), width), 0);
    EXPECT_EQ(driver().scan_width, 864);
}

// The scanner check comes before any request, so the four refused calls leave the transcript
// empty.
TEST_F(Ptw5Further, MotorResetAndPaperEjectNeedTheScannerOn) {
    EXPECT_EQ(ptw5::PTW5_MotorStart(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(ptw5::PTW5_Reset(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(ptw5::PTW5_PaperEjectMode1(0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(ptw5::PTW5_PaperEjectMode0(0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());

    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(ptw5::PTW5_MotorStart(), TOLMARIX_OK);
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_EQ(ptw5::PTW5_MotorStart(), TOLMARIX_MOTOR_RUNNING);
    // Drops what the motor start sent, so that the next list shows only the stop and the eject.
    bus.clear_transcript();
    ASSERT_EQ(ptw5::PTW5_PaperEjectMode0(3), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x82), Out(0x78, 0, 3))) << "the motor stopped first";
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(Ptw5Further, TheHoldFlagAndTheUseOptionAreTheDriversOwn) {
    // Neither 0 nor 1, so the first check proves that the operation wrote the value.
    uint32_t hold = 7;
    g_useHold = 1;
    ASSERT_EQ(ptw5::PTW5_GetUseHold(hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 1u);
    g_useHold = 0;
    ASSERT_EQ(ptw5::PTW5_GetUseHold(hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 0u);
    int32_t a = 0, b = 0;
    // The pair is set straight in the driver's state. Both getters answer from memory, which the
    // empty transcript at the end confirms.
    driver().use_option = {4, 9};
    ASSERT_EQ(ptw5::PTW5_GetUseOption(driver(), a, b), TOLMARIX_OK);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 9);
    EXPECT_THAT(Sent(), IsEmpty());
}

// ---- raw buffer ------------------------------------------------------------------------------

TEST_F(Ptw5Further, TheRawBufferReadTakesTheInfoAndOneBlock) {
    // One block is 65536 bytes. The second buffer is a single byte too short, which tests the
    // exact limit.
    std::vector<uint8_t> buffer(65536), small(65535);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(ptw5::PTW5_ReadBufferDump(buffer, a, b), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // The size is checked before the info request, so a short buffer costs no traffic and takes no
    // block from the device.
    EXPECT_EQ(ptw5::PTW5_ReadBufferDump(small, a, b), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    device().buffer_info = {0x1234, 0x0042};
    // Only one block is queued. The first good read uses it up, so the next one gets its info but
    // finds no data and fails.
    bus.device(0).queue_in(std::vector<uint8_t>(65536, 0x77));
    ASSERT_EQ(ptw5::PTW5_ReadBufferDump(buffer, a, b), TOLMARIX_OK);
    EXPECT_EQ(a, 0x1234u);
    EXPECT_EQ(b, 0x42u);
    EXPECT_EQ(buffer[65535], 0x77);
    EXPECT_EQ(ptw5::PTW5_ReadBufferDump(buffer, a, b), TOLMARIX_DEVICE_ERROR) << "no block";
    FailNth(0x59, true, 1);
    EXPECT_EQ(ptw5::PTW5_ReadBufferDump(buffer, a, b), TOLMARIX_DEVICE_ERROR);
}

// ---- infrared sensitivity --------------------------------------------------------------------

TEST_F(Ptw5Further, TheSensorStatusIsItsLowTwoBits) {
    // Of 0xFE only the low two bits count, which gives 2. Unlike the byte reads above, a failed
    // status read does not keep the caller's value but sets it to 0.
    uint32_t word = 0xFF;
    device().ir_sensor_status = 0xFE;
    ASSERT_EQ(ptw5::PTW5_ReadIrSensorStatus(word), TOLMARIX_OK);
    EXPECT_EQ(word, 2u);
    word = 0xFF;
    FailNth(0x49, true, 1);
    EXPECT_EQ(ptw5::PTW5_ReadIrSensorStatus(word), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(word, 0u);
}

// One run of the sensitivity calibration with value 9. The two status fields set up the device,
// and the result and list say how far the run gets.
struct AdjustCase {
    const char* name;
    uint32_t mode;
    uint32_t status;     // the device's status word (device bit 1 clear: reported bit 0)
    uint32_t ir_status;  // the device's sensor status
    int result;
    Strings sent;        // after the pause
};

void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }

class Adjustment : public Ptw5Further, public ::testing::WithParamInterface<AdjustCase> {};

// The device is prepared first because the calibration reads both status words while it runs.
TEST_P(Adjustment, AdjustsAndChecksTheSensorThenSendsTheValueAgain) {
    const AdjustCase& c = GetParam();
    device().status = c.status;
    device().ir_sensor_status = c.ir_status;
    uint32_t word = 0xFF;
    EXPECT_EQ(ptw5::PTW5_SensitivityCalibration(driver(), 9, c.mode, word), c.result);
    // Seen() lists pauses together with requests, while Sent() lists requests alone. The 200 ms
    // pause comes first in every case, so it is added here and not in each row.
    Strings expected{Sleep(200)};
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(Seen(), expected);
}

const Strings kEnd = {Out(0xD0, 9), Out(0xD1, 9)};

// In mode 1 the sheet is checked first: status 0x2 means no sheet, so 0xD3 is never sent. With a
// sheet, 0xD3 adjusts and 0x49 reads the sensor. Status 0 goes on to the extra 0xD1, 0xD0 and the
// table read, and status 1 skips them. All three mode 1 paths end with 0xD0 and 0xD1 carrying the
// value. Mode 3 sends 0xD3 alone, without looking at the sheet or the sensor.
INSTANTIATE_TEST_SUITE_P(
    Ptw5Further, Adjustment,
    ::testing::Values(
        AdjustCase{"Mode1Settled", 1, 0x0, 0, TOLMARIX_OK,
                   {In(0x51, 4), Out(0xD3, 9, 1), In(0x49, 1), Out(0xD1, 9), Out(0xD0, 9),
                    In(0xD2, 16), Out(0xD0, 9), Out(0xD1, 9)}},
        AdjustCase{"Mode1Unsettled18", 1, 0x0, 1, ptw5::kSensitivityUnsettled,
                   {In(0x51, 4), Out(0xD3, 9, 1), In(0x49, 1), Out(0xD0, 9), Out(0xD1, 9)}},
        AdjustCase{"Mode1WithoutTheSheet16", 1, 0x2, 0, TOLMARIX_NO_SHEET,
                   {In(0x51, 4), Out(0xD0, 9), Out(0xD1, 9)}},
        AdjustCase{"OtherModeAdjustsOnly", 3, 0x2, 1, TOLMARIX_OK, {Out(0xD3, 9, 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused 0xD3 skips the sensor read, but the closing 0xD0 and 0xD1 still go out. The 200 ms
// pause is absent from this list because Sent() leaves pauses out.
TEST_F(Ptw5Further, AnAdjustmentTheDeviceRefusesAnswers4AndSendsTheValueAgain) {
    uint32_t word = 0;
    device().status = 0;
    FailNth(0xD3, false, 1);
    EXPECT_EQ(ptw5::PTW5_SensitivityCalibration(driver(), 5, 1, word), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4), Out(0xD3, 5, 1), Out(0xD0, 5), Out(0xD1, 5)));
}

}  // namespace
}  // namespace tolmarix
