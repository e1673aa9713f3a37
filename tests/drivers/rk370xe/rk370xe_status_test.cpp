// The RK370XE's eject and reject, serial number and DC motor calibration (its status
// report is tested with the RK350's in tests/drivers/rk350_family_status).
#include "tests/drivers/rk370xe/rk370xe_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::Out;

// Exercises the paper exports, the serial number and the DC motor calibration on the simulated
// scanner. An eject takes its speed value from the motor speed that the last resolution wrote, so
// those tests set the resolution first and then clear the transcript. Each eject or reject is two
// requests in a fixed order, 0xBE with the speed value and 0x72 for the sheet, and a failure of
// the first keeps the second from being sent. The serial number and the calibration work without
// switching the scanner on.
class Rk370xeStatus : public testing::Rk370xeTest {};

// ---- eject and reject ------------------------------------------------------------------------

struct EjectCase {
    const char* name;
    bool reject;
    uint32_t dpi;  // sets the written motor speed: 8 at 100 and 200 DPI, 6 at 300
    // Just the low byte reaches the device: 0x105 is sent as 5.
    uint32_t arg;
    // Follows from the written motor speed: 167 at speed 6, 187 at speed 8.
    uint16_t speed_value;
};

std::ostream& operator<<(std::ostream& os, const EjectCase& c) { return os << c.name; }

class Eject : public testing::Rk370xeTest, public ::testing::WithParamInterface<EjectCase> {};

TEST_P(Eject, SendsTheBaseSpeedValueThenTheSheetRequestAndNoMotorSpeedAfter) {
    const EjectCase& c = GetParam();
    auto& scanner = OpenAndSwitchOn(kWord);
    ASSERT_EQ(VQ_SetImageDPI(c.dpi), TOLMARIX_OK);
    // Without a sheet in place, the last check would pass even if nothing had been ejected.
    scanner.insert_sheet();
    bus.clear_transcript();
    ASSERT_EQ(c.reject ? VQ_Reject(c.arg) : VQ_Eject(c.arg), TOLMARIX_OK);
    // One request serves both exports: its value is 0 to eject and 1 to reject, and its index is
    // the low byte of the argument.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, c.speed_value),
                                    Out(0x72, c.reject ? 1 : 0, c.arg & 0xFF)));
    EXPECT_FALSE(scanner.sheet_present());
}

// Both directions run at both speeds, and speed 8 is reached from 100 as well as from 200 DPI.
INSTANTIATE_TEST_SUITE_P(
    Speeds, Eject,
    ::testing::Values(EjectCase{"eject at speed 6", false, 300, 0, 167},
                      EjectCase{"eject at speed 8", false, 100, 0x105, 187},
                      EjectCase{"reject at speed 6", true, 300, 3, 167},
                      EjectCase{"reject at speed 8", true, 200, 0, 187}));

TEST_F(Rk370xeStatus, EjectRefusesWhileOffOrRunningAndStopsWhenTheSpeedValueFails) {
    OpenRk350(kWord);
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_SCANNER_OFF);
    // The motor can start only with the scanner on, so the running case needs this step first.
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    // Reject has the same guards as eject; here the running motor stops it before the speed value
    // goes out.
    EXPECT_EQ(VQ_Reject(0), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), ElementsAre());
    ASSERT_EQ(VQ_MotorStop(), TOLMARIX_OK);
    FailRequest(0xBE, false);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
    // 167 is the value for speed 6, which the open leaves when no resolution is set. The sheet
    // request does not follow, so no sheet moves at an unset speed.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 167)));
    FailRequest(0x72, false);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
    // This time the speed value gets through, and the failing sheet request itself gives the
    // error.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 167), Out(0x72, 0, 0)));
}

// ---- serial number ---------------------------------------------------------------------------

TEST_F(Rk370xeStatus, SerialNumberIsReadAndWrittenAsTwentyFourRawBytes) {
    auto& scanner = OpenRk350(kWord);
    std::array<uint8_t, 24> written{};
    // 24 distinct bytes, 0x41 to 0x58, so a swapped or missing byte would show.
    for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(0x41 + i);
    ASSERT_EQ(VQ_SetSerial(written.data()), TOLMARIX_OK);
    EXPECT_EQ(scanner.state.serial, written);
    std::array<uint8_t, 25> read{};
    // Guard byte behind the 24: the getter must not write a terminator, and a caller's buffer of
    // 24 bytes is enough.
    read[24] = 0xEE;
    ASSERT_EQ(VQ_GetSerial(read.data()), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), read.begin()));
    EXPECT_EQ(read[24], 0xEE);
}

// ---- DC motor calibration --------------------------------------------------------------------

TEST_F(Rk370xeStatus, DcMotorCalibrationSendsItsRequestAlsoWhileOffOrRunning) {
    auto& scanner = OpenRk350(kWord);
    // The first call runs with the scanner off and the second with the motor running; neither
    // state blocks it, unlike an eject.
    ASSERT_EQ(VQ_DcMotorCalibartion(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    ASSERT_EQ(VQ_DcMotorCalibartion(), TOLMARIX_OK);
    EXPECT_EQ(scanner.rk350.dc_motor_calibrations, 2);
    EXPECT_EQ(RequestsOf(0xFF, false).size(), 2u);
}

TEST_F(Rk370xeStatus, AFailedDcMotorCalibrationAnswers4) {
    OpenRk350(kWord);
    FailRequest(0xFF, false);
    EXPECT_EQ(VQ_DcMotorCalibartion(), TOLMARIX_DEVICE_ERROR);
    // The scanner was off before the call and stays off when the request fails.
    EXPECT_EQ(g_scannerOn, 0);
}

TEST_F(Rk370xeStatus, TheRk350HasNoDcMotorCalibration) {
    // 0xF113 opens as an RK350, for which the export answers 7 and the device counts no
    // calibration.
    auto& scanner = OpenRk350(0xF113);
    EXPECT_EQ(VQ_DcMotorCalibartion(), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(scanner.rk350.dc_motor_calibrations, 0);
}

}  // namespace
}  // namespace tolmarix
