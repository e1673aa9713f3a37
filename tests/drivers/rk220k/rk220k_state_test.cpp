// The RK220K's scanner, motor and lamp switches, its single-request operations, and the reset
// of its state.
#include <functional>

#include "device/platform_table.h"
#include "drivers/rk220k/rk220k_fixture.h"
#include "drivers/rk220k/rk220k_open.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "drivers/rk220k/rk220k_status.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Strings;
using namespace rk220k;

// Covers the switches through their two effects, the requests sent and the global flags
// g_scannerOn and g_motorRunning. Several tests set a flag directly to reach a state without
// adding requests to the transcript.
class Rk220kState : public testing::Rk220kTest {};

TEST_F(Rk220kState, DeskewStateIsPartOfTheDriverStateAndResetWithIt) {
    // Both names must reach the same object: the angle is written through the driver state and
    // read through the other name after the reset.
    EXPECT_EQ(&g_rk220k_deskew, &g_rk220k.deskew);
    g_rk220k.deskew.deskew_angle = 3.5;
    g_rk220k.usb_check_option = {1, 1};
    testing::ResetLibrary();
    EXPECT_EQ(g_rk220k_deskew.deskew_angle, 0.0);
    // The reset restores defaults here, not zeros: the second option goes back to 5.
    EXPECT_THAT(g_rk220k.usb_check_option, ElementsAre(0, 5));
}

TEST_F(Rk220kState, MotorSwitchesNeedTheScannerOn) {
    OpenRk220k();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Switching off sends requests of its own; they are dropped so that the empty transcript
    // speaks for the refused calls alone.
    bus.clear_transcript();
    EXPECT_EQ(RK220K_MotorStop(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(RK220K_MotorStart(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(RK220K_MotorGo(5), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(RK220K_Reset(), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), ElementsAre());
}

TEST_F(Rk220kState, MotorStartSendsNothingWhileTheMotorRuns) {
    auto& fw = OpenRk220k();
    // The first start sends 0x81 and sets the flag; the second finds the motor running and answers
    // OK without a request.
    EXPECT_EQ(RK220K_MotorStart(), TOLMARIX_OK);
    EXPECT_EQ(RK220K_MotorStart(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x81)));
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_TRUE(fw.state.motor_running);
}

TEST_F(Rk220kState, MotorFlagsFollowTheRequestNotItsAnswer) {
    OpenRk220k();
    FailNth(0x81, false, 1);
    EXPECT_EQ(RK220K_MotorStart(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_motorRunning, 1);  // set before the request, kept after its failure
    // The stop clears the flag although its request fails, so after an error the flag tells what
    // was asked for, not what the motor does.
    FailNth(0x82, false, 1);
    EXPECT_EQ(RK220K_MotorStop(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(Rk220kState, ScannerOffStopsTheMotorOnlyWhileTheScannerIsOn) {
    OpenRk220k();
    g_motorRunning = 1;
    EXPECT_EQ(RK220K_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(RK220K_ScannerOff(), TOLMARIX_OK);
    // The first call stops the motor with 0x82 before the lamp request; the second finds the
    // scanner already off and repeats only the lamp request.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x82), Out(0x83, 0x0F), Out(0x83, 0x0F)));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(RK220K_SetScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 1);
}

// What each single-request operation sends, and that a refused request answers 4.
struct RequestCase {
    const char* name;
    // The operation with its arguments bound, so that the test can run it twice, once accepted and
    // once refused.
    std::function<int()> call;
    // The full transcript of one successful call, in order.
    Strings sent;
    // The request to refuse; for "factory" it is the second of two, which shows that a late
    // failure is reported too.
    uint8_t code;
    // Direction of that request: true for a read from the device, as in In(), false for one sent
    // with Out().
    bool in;
};

std::ostream& operator<<(std::ostream& os, const RequestCase& c) { return os << c.name; }

class Rk220kSingleRequest : public testing::Rk220kTest,
                            public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Rk220kSingleRequest, SendsItsRequestAndAnswers4WhenRefused) {
    const RequestCase& c = GetParam();
    OpenRk220k();
    EXPECT_EQ(c.call(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(c.sent));
    // The first call has already sent this request, so the count of 1 starts here and hits the
    // second call.
    FailNth(c.code, c.in, 1);
    EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
}

// Takes the result of operations that need an output pointer; its value is not compared. Being
// global, it can be used by lambdas without a capture and still exists when the cases run.
uint8_t g_byte = 0;

// The lamp case shows the low four bits being set on the way out: 0x30 is sent as 0x3F, just as
// switching the scanner off sends 0x0F.
INSTANTIATE_TEST_SUITE_P(
    Requests, Rk220kSingleRequest,
    ::testing::Values(
        RequestCase{"lamp", [] { return RK220K_SetLamp(0x30); }, {Out(0x83, 0x3F)}, 0x83, false},
        RequestCase{"motor_go", [] { return RK220K_MotorGo(12); }, {Out(0x80, 12)}, 0x80, false},
        RequestCase{"check", [] { return RK220K_CheckDevice(); }, {Out(0xC3)}, 0xC3, false},
        RequestCase{"model", [] { return RK220K_KM_SetModel(1); }, {Out(0x74, 1)}, 0x74, false},
        RequestCase{"defaults", [] { return RK220K_KM_DefaultSetting(); }, {Out(0x70)}, 0x70, false},
        RequestCase{"factory", [] { return RK220K_KM_FactorySetting(); }, {Out(0x75), Out(0x71)},
                    0x71, false},
        RequestCase{"hdelay", [] { return RK220K_KM_HDelay(10); }, {Out(0xBD, 10)}, 0xBD, false},
        RequestCase{"rdelay", [] { return RK220K_KM_RDelay(63); }, {Out(0xBE, 63)}, 0xBE, false},
        RequestCase{"bdelay", [] { return RK220K_KM_BDelay(10); }, {Out(0xC0, 10)}, 0xC0, false},
        RequestCase{"margin", [] { return RK220K_KM_SetMargine(736, 960); }, {Out(0xB5, 736, 960)},
                    0xB5, false},
        RequestCase{"dpi", [] { return RK220K_KM_SetDPI(100); }, {Out(0xB6, 100)}, 0xB6, false},
        RequestCase{"reset", [] { return RK220K_Reset(); }, {Out(0x8D)}, 0x8D, false},
        RequestCase{"is_device", [] { return RK220K_KM_IsDevice(); }, {In(0x51, 4)}, 0x51, true},
        RequestCase{"usb_speed", [] { return RK220K_GetUsbSpeed(&g_byte); }, {In(0x54, 1)}, 0x54,
                    true},
        RequestCase{"version4", [] { return RK220K_ReadFirmwareVersion4(&g_byte); }, {In(0x53, 4)},
                    0x53, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk220kState, VersionBytesAreWrittenOnlyWhenTheyArrive) {
    OpenRk220k(0xE5, 0x2C);
    uint8_t version = 0, sub = 0;
    EXPECT_EQ(RK220K_ReadFirmwareVersion(&version), TOLMARIX_OK);
    EXPECT_EQ(RK220K_ReadFirmwareSubVersion(&sub), TOLMARIX_OK);
    EXPECT_EQ(version, 0xE5);
    EXPECT_EQ(sub, 0x2C);
    // The two bytes come from separate requests, so a failure is armed for both 0x53 and 0x50.
    FailNth(0x53, true, 1);
    FailNth(0x50, true, 1);
    // 0x11 differs from both bytes of the opened device, so a write despite the failure would
    // show.
    version = sub = 0x11;
    EXPECT_EQ(RK220K_ReadFirmwareVersion(&version), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(RK220K_ReadFirmwareSubVersion(&sub), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(version, 0x11);
    EXPECT_EQ(sub, 0x11);
}

TEST_F(Rk220kState, PausesGoThroughThePlatformClock) {
    OpenRk220k();
    // Only the difference is compared, since opening the device may already have moved the clock.
    // The pause also lands in the transcript, where its place among the requests can be checked.
    const uint32_t before = bus.now_ms();
    PlatformSleepMs(250);
    EXPECT_EQ(bus.now_ms() - before, 250u);
    EXPECT_THAT(Seen(), ElementsAre(testing::Pause(250)));
}

}  // namespace
}  // namespace tolmarix
