// The LV800N's open: what the device receives, what the driver keeps from it, and where a
// failing step ends it; its scanner on and off.
#include <algorithm>

#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_open.h"
#include "tests/drivers/lv800n/lv800n_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The requests of the driver's own open: from its device check on.
std::vector<std::string> OpenRequests(const std::vector<std::string>& sent) {
    // The match is the first 0xC3, so whatever went out while the device was being found is
    // dropped and the check itself stays in. With no 0xC3 in the transcript the result is empty,
    // and a comparison with a list of steps fails.
    const auto from = std::find(sent.begin(), sent.end(), Out(0xC3));
    return {from, sent.end()};
}

using Lv800nOpenTest = Lv800nTest;

// The parameter is the firmware word the simulated device reports.
class Lv800nOpenOnFirmware : public Lv800nTest, public ::testing::WithParamInterface<uint16_t> {};

// The open is the same on every word; with the factory block's motor speed 5 and LED 200
// (0xC8) in the direction write, and the load-time speed index 6 after it.
TEST_P(Lv800nOpenOnFirmware, SendsItsStepsAndKeepsTheFirmwareWord) {
    // The device is only added here, so the open under test is the first one and the factory block
    // is still untouched.
    AddLv800n(GetParam());
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    // Settings change by read and rewrite: 0x52 fetches the 16-byte block, then 0x65 sends speed
    // as the value and LED over direction as the index. 0xC801 is LED 200 with direction 1, so the
    // speed write, 5 to 6, must carry both through unchanged. The three 0x52 reads near the end
    // fetch the converter settings; 0x82 and 0x83 are the switch-off.
    EXPECT_THAT(OpenRequests(Sent()),
                ElementsAre(Out(0xC3), In(0x53, 1), In(0x50, 1), Out(0x74, 0), Out(0x70),
                            In(0x52, 16), Out(0x65, 5, 0xC801), In(0x52, 16),
                            Out(0x65, 6, 0xC801), Out(0xB6, 200), Out(0xB5, 100, 200),
                            In(0x53, 1), In(0x54, 1), In(0x56, 1), Out(0xBE, 150), In(0x52, 16),
                            In(0x52, 16), In(0x52, 16), Out(0x82), Out(0x83, 0)));
    EXPECT_EQ(driver().base.fw_word, GetParam());
    // The open turns the scanner on for its own steps and off as its last one, so a caller has to
    // switch it on before scanning.
    EXPECT_EQ(g_scannerOn, 0);
}

// Plain words and the long-delay words (0xB201, 0xB307 and up).
INSTANTIATE_TEST_SUITE_P(Words, Lv800nOpenOnFirmware,
                         ::testing::Values(0xB200, 0xB201, 0xB306, 0xB307, 0xB3FF));

// Checks both ends of the open: the values the driver caches from the device, and the ones it
// writes into it.
TEST_F(Lv800nOpenTest, KeepsTheDeviceParametersAndLeavesTheResolutionAlone) {
    sim::Lv800nScanner& device = AddLv800n();
    // Set on the device before the open, so the driver can only have these two values by reading
    // them.
    device.state.usb_speed = 0x11;
    device.state.pixel_size = 2;
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const lv800::Lv800State& s = driver().base;
    // The factory block holds 5; the cached value has to be the 6 written after it, or later block
    // writes would send the old speed.
    EXPECT_EQ(s.motor_speed, 6);
    EXPECT_EQ(s.motor_dir, 1);
    EXPECT_EQ(s.usb_speed, 0x11);
    EXPECT_EQ(s.pixel_format, 2u);
    const auto block = sim::Lv800Scanner::FactoryBlock();
    // The 16-byte block is split by position: bytes 0 to 3 and 4 to 7 for the two sides, 8 to 11
    // for the configuration.
    EXPECT_EQ(s.adc.side0, (lv800::AdcGroupBytes{block[0], block[1], block[2], block[3]}));
    EXPECT_EQ(s.adc.side1, (lv800::AdcGroupBytes{block[4], block[5], block[6], block[7]}));
    EXPECT_EQ(s.adc.config, (lv800::AdcGroupBytes{block[8], block[9], block[10], block[11]}));
    EXPECT_EQ(device.state.current.adc[12], 6);  // Scan_motor_speed
    EXPECT_EQ(device.state.current.adc[14], 1);  // Scan_motor_dir
    EXPECT_EQ(device.state.margin, (std::array<uint16_t, 2>{100, 200}));
    EXPECT_EQ(device.state.rdelay, 150);
    EXPECT_EQ(s.image_stored, 0);

    // A failing resolution request answers 99 and leaves the image resolution as it was.
    OpenLv800n();
    // The count starts here, so the next 0xB6 sent to the device is the one that fails.
    FailNth(0xB6, false, 1);
    g_imageDpi = 200;
    EXPECT_EQ(lv800n::LV800N_VQ_DeviceOpen(), 99);
    EXPECT_EQ(g_imageDpi, 200);
}

// One request to fail, picked by code, direction and occurrence, with the status the open must
// then answer. The failing request is itself recorded, so last_sent names it and not the one
// before.
struct FailingStep {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case name in failure messages
    // instead of raw bytes.
    friend void PrintTo(const FailingStep& c, std::ostream* os) { *os << c.name; }
    uint8_t code;
    bool in;
    int nth;
    int status;
    std::string last_sent;
};

class Lv800nOpenFailure : public Lv800nTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(Lv800nOpenFailure, EndsTheOpenAtTheFailingStepWithTheScannerLeftOn) {
    const FailingStep& c = GetParam();
    // Left off after the setup's open, so a flag of 1 at the end was raised by the open under
    // test.
    OpenLv800n(0xB300, false);
    FailNth(c.code, c.in, c.nth);
    // Called directly, not through VQ_DeviceOpen, so the occurrences counted are those of the
    // driver's own steps.
    EXPECT_EQ(lv800n::LV800N_VQ_DeviceOpen(), c.status);
    ASSERT_FALSE(Sent().empty());
    // Nothing may follow the failed request, not even the switch-off pair 0x82 and 0x83. That is
    // why the scanner flag is still 1 below.
    EXPECT_EQ(Sent().back(), c.last_sent);
    EXPECT_EQ(g_scannerOn, 1);
}

// Occurrence numbers follow the order of the full open. Of the five 0x52 reads, the first belongs
// to the direction write, the second to the speed write and the third to the converter
// configuration; the fifth is the last. Model, resolution and converter steps answer 99, the
// others 4.
INSTANTIATE_TEST_SUITE_P(
    Steps, Lv800nOpenFailure,
    ::testing::Values(FailingStep{"DeviceCheck", 0xC3, false, 1, 4, Out(0xC3)},
                      FailingStep{"Major", 0x53, true, 1, 4, In(0x53, 1)},
                      FailingStep{"Minor", 0x50, true, 1, 4, In(0x50, 1)},
                      FailingStep{"Model", 0x74, false, 1, 99, Out(0x74, 0)},
                      FailingStep{"DefaultSetting", 0x70, false, 1, 4, Out(0x70)},
                      FailingStep{"Direction", 0x65, false, 1, 4, Out(0x65, 5, 0xC801)},
                      FailingStep{"Speed", 0x52, true, 2, 4, In(0x52, 16)},
                      FailingStep{"Dpi", 0xB6, false, 1, 99, Out(0xB6, 200)},
                      FailingStep{"Margins", 0xB5, false, 1, 4, Out(0xB5, 100, 200)},
                      FailingStep{"MajorAgain", 0x53, true, 2, 4, In(0x53, 1)},
                      FailingStep{"UsbSpeed", 0x54, true, 1, 4, In(0x54, 1)},
                      FailingStep{"PixelFormat", 0x56, true, 1, 4, In(0x56, 1)},
                      FailingStep{"RDelay", 0xBE, false, 1, 4, Out(0xBE, 150)},
                      FailingStep{"AdcConfig", 0x52, true, 3, 99, In(0x52, 16)},
                      FailingStep{"AdcGroup1", 0x52, true, 5, 99, In(0x52, 16)}),
    CaseName<FailingStep>);

TEST_F(Lv800nOpenTest, AnOpenPrintsNothingAndScannerOnAndOffTellWhenTheyHaveNothingToDo) {
    AddLv800n();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Without this the open's own requests would still be there when the test asks for an empty
    // transcript.
    bus.clear_transcript();

    ::testing::internal::CaptureStdout();
    // The open has already switched the scanner off, so this call finds nothing to do: it answers
    // OK, prints and sends nothing.
    EXPECT_EQ(lv800n::LV800N_ScannerOff(driver()), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Scanner is already closed\n");
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(lv800n::LV800N_ScannerOn(driver()), TOLMARIX_OK);
    ::testing::internal::CaptureStdout();
    // The second switch-on in a row is the one that prints. Messages are compared byte for byte,
    // so driver and test texts must change together.
    EXPECT_EQ(lv800n::LV800N_ScannerOn(driver()), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Scanner is alreadly opened\n");
    EXPECT_EQ(g_scannerOn, 1);
}

TEST_F(Lv800nOpenTest, WithTheLogSwitchOnTheOpenTellsItsFirmwareReadsAndAFailedAdcRead) {
    OpenLv800n(0xB300, false);
    lv800::LV800_EnableLog(driver().base);
    // The fifth 0x52 read is the open's last, so all three firmware reads have been logged by
    // then.
    FailNth(0x52, true, 5);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(lv800n::LV800N_VQ_DeviceOpen(), 99);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800N_KM_GetFirmwareMajorVersion : succeeded\n"
              "LV800N_KM_GetFirmwareMinorVersion : succeeded\n"
              "LV800N_KM_GetFirmwareMajorVersion : succeeded\n"
              "LV800N_KM_GetAdcParam1 : failure in getting the option.\n");
    // Both failures are armed at once but meet different calls. The first open ends at 0x53 and
    // never gets to 0x70; the second passes its firmware reads and fails there. Each begins by
    // reporting an open scanner, because the failed open before it left the flag at 1.
    FailNth(0x53, true, 1);
    FailNth(0x70, false, 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(lv800n::LV800N_VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800n::LV800N_VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Scanner is alreadly opened\n"
              "LV800N_KM_GetFirmwareMajorVersion : Failure\n"
              "Scanner is alreadly opened\n"
              "LV800N_KM_GetFirmwareMajorVersion : succeeded\n"
              "LV800N_KM_GetFirmwareMinorVersion : succeeded\n"
              "LV800N_KM_DefaultSetting : failure in setting option\n");
}

TEST_F(Lv800nOpenTest, ScannerOffStopsTheMotorWithoutTouchingTheMotorRunningFlag) {
    OpenLv800n();
    // Raised by hand: the switch-off sends its motor requests yet leaves this flag to whoever set
    // it.
    g_motorRunning = 1;
    EXPECT_EQ(lv800n::LV800N_ScannerOff(driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x82), Out(0x83, 0)));
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_EQ(g_scannerOn, 0);
}

// Line number and hold live in the driver's global state, which neither close nor open resets.
// Code that needs a known value after reopening has to set it again.
TEST_F(Lv800nOpenTest, AnOpenAfterACloseRenewsOnlyWhatItsStepsWrite) {
    OpenLv800n();
    ASSERT_EQ(VQ_SetLineNumber(640), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().line_number, 640u);
    EXPECT_EQ(driver().hold, 1);
}

TEST_F(Lv800nOpenTest, ReportsItsVersionTextAndHasNoResolutionOperation) {
    OpenLv800n();
    EXPECT_STREQ(VQ_GetLibVer(), "Tolmarx_PTW5.7");
    // Refused without a request; on this model the resolution goes out only as the 0xB6 step of
    // the open.
    EXPECT_EQ(VQ_SetImageDPI(200), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
