// The LV800's open: what the device receives on each firmware the open tells apart, what the
// driver keeps from it, and where a failing step ends it.
#include <algorithm>
#include <cstdio>

#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_requests.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAreArray;

// The requests of the driver's own open: from its device check on.
std::vector<std::string> OpenRequests(const std::vector<std::string>& sent) {
    const auto from = std::find(sent.begin(), sent.end(), Out(0xC3));
    return {from, sent.end()};
}

// What every open sends before the firmware-dependent steps, with the factory block's motor
// speed 5 and LED 200 (0xC8) in the direction write.
std::vector<std::string> OpenStart() {
    return {Out(0xC3), Out(0x74, 0), Out(0x70), In(0x52, 16), Out(0x65, 5, 0xC801),
            Out(0xB6, 200), In(0x53, 1), In(0x50, 1), In(0x52, 16), Out(0x65, 9, 0xC801)};
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kTail = {In(0x54, 1), In(0x56, 1), Out(0xBE, 150)};
const std::vector<std::string> kAdcReadsAndOff = {In(0x52, 16), In(0x52, 16), Out(0x82),
                                                  Out(0x83, 0)};

struct OpenCase {
    const char* name;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
    uint16_t word;
    sim::PrintGeometry geometry;  // what the device holds
    std::vector<std::string> middle;  // between the speed write and the ADC reads
    lv800::PrintImageGeometry image0;
    uint8_t stored;
};

class Lv800OpenOnFirmware : public Lv800Test, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Lv800OpenOnFirmware, SendsTheStepsOfItsWordAndKeepsThePrintImagesItFinds) {
    const OpenCase& c = GetParam();
    AddLv800(c.word).state.print_geometry = c.geometry;
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(OpenRequests(Sent()),
                ElementsAreArray(Then(Then(OpenStart(), c.middle), kAdcReadsAndOff)));
    EXPECT_EQ(lv800::g_lv800.fw_word, c.word);
    EXPECT_EQ(lv800::g_lv800.print_images[0], c.image0);
    EXPECT_EQ(lv800::g_lv800.image_stored, c.stored);
    EXPECT_EQ(g_scannerOn, 0);
}

const std::vector<std::string> kFixedMargins = {Out(0xB5, 350, 100)};

INSTANTIATE_TEST_SUITE_P(
    Words, Lv800OpenOnFirmware,
    ::testing::Values(
        // Below the table words only the fixed margins go out.
        OpenCase{"B600", 0xB600, {}, Then(kFixedMargins, kTail), {24, 192}, 1},
        // The table words send the speed's margins (350, 100 at index 9), then the fixed pair.
        OpenCase{"B702", 0xB702, {}, Then(Then(kFixedMargins, kFixedMargins), kTail),
                 {24, 192}, 1},
        // Up to 0xB705 the geometry is not asked for: the load-time 24 x 192 counts as stored.
        OpenCase{"B705", 0xB705, {}, Then(Then(kFixedMargins, kFixedMargins), kTail),
                 {24, 192}, 1},
        // Above it the device's geometry is read and sent back, ROM with bit 15.
        OpenCase{"B706Empty", 0xB706, {0, 0, 0, 0},
                 Then(Then(kFixedMargins, kTail),
                      {In(0x5B, 8), Out(0x96, 0x8000, 0), Out(0x96, 0, 0)}),
                 {0, 0}, 0},
        OpenCase{"B7FFStored", 0xB7FF, {24, 300, 12, 40},
                 Then(Then(kFixedMargins, kTail),
                      {In(0x5B, 8), Out(0x96, 0x8018, 300), Out(0x96, 12, 40)}),
                 {24, 300}, 1}),
    CaseName<OpenCase>);

using Lv800OpenTest = Lv800Test;

TEST_F(Lv800OpenTest, KeepsTheDeviceParametersAndLeavesTheScannerOffAt200Dpi) {
    sim::Lv800Scanner& device = AddLv800(0xB703);
    device.state.usb_speed = 0x11;
    device.state.pixel_size = 1;
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const lv800::Lv800State& s = lv800::g_lv800;
    EXPECT_EQ(s.motor_speed, 9);
    EXPECT_EQ(s.motor_dir, 1);
    EXPECT_EQ(s.usb_speed, 0x11);
    EXPECT_EQ(s.pixel_format, 1u);
    const auto block = sim::Lv800Scanner::FactoryBlock();
    EXPECT_EQ(s.adc.side0, (lv800::AdcGroupBytes{block[0], block[1], block[2], block[3]}));
    EXPECT_EQ(s.adc.config, (lv800::AdcGroupBytes{block[8], block[9], block[10], block[11]}));
    EXPECT_EQ(device.state.dpi, 200);
    EXPECT_EQ(device.state.margin, (std::array<uint16_t, 2>{350, 100}));
    EXPECT_EQ(device.state.rdelay, 150);
    EXPECT_FALSE(device.state.motor_running);
    EXPECT_EQ(device.state.led, 0);
    EXPECT_EQ(g_scannerOn, 0);
}

TEST_F(Lv800OpenTest, AnOpenAfterACloseRenewsOnlyWhatItsStepsWrite) {
    OpenLv800(0xB706);
    lv800::g_lv800.line_number = 640;
    lv800::g_lv800.led_bright = 17;
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(lv800::g_lv800.line_number, 640);
    EXPECT_EQ(lv800::g_lv800.led_bright, 17);
}

// Each step that can fail ends the open with 4 right there, the scanner left switched on.
struct FailingStep {
    const char* name;
    friend void PrintTo(const FailingStep& c, std::ostream* os) { *os << c.name; }
    uint8_t code;
    bool in;
    int nth;
    std::string last_sent;
};

class Lv800OpenFailure : public Lv800Test, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(Lv800OpenFailure, EndsTheOpenAtTheFailingStepWithTheScannerLeftOn) {
    const FailingStep& c = GetParam();
    OpenLv800(0xB600, false);
    FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(lv800::LV800_VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back(), c.last_sent);
    EXPECT_EQ(g_scannerOn, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Lv800OpenFailure,
    ::testing::Values(FailingStep{"DeviceCheck", 0xC3, false, 1, Out(0xC3)},
                      FailingStep{"Model", 0x74, false, 1, Out(0x74, 0)},
                      FailingStep{"DefaultSetting", 0x70, false, 1, Out(0x70)},
                      FailingStep{"DirectionRead", 0x52, true, 1, In(0x52, 16)},
                      FailingStep{"DirectionWrite", 0x65, false, 1, Out(0x65, 5, 0xC801)},
                      FailingStep{"Dpi", 0xB6, false, 1, Out(0xB6, 200)},
                      FailingStep{"Major", 0x53, true, 1, In(0x53, 1)},
                      FailingStep{"Minor", 0x50, true, 1, In(0x50, 1)},
                      FailingStep{"SpeedWrite", 0x65, false, 2, Out(0x65, 9, 0xC801)},
                      FailingStep{"Margins", 0xB5, false, 1, Out(0xB5, 350, 100)},
                      FailingStep{"UsbSpeed", 0x54, true, 1, In(0x54, 1)},
                      FailingStep{"PixelFormat", 0x56, true, 1, In(0x56, 1)},
                      FailingStep{"RDelay", 0xBE, false, 1, Out(0xBE, 150)}),
    CaseName<FailingStep>);

// Steps whose results the open does not look at.
TEST_F(Lv800OpenTest, GoesOnPastTheSpeedTableMarginsTheGeometryAndTheAdcReads) {
    OpenLv800(0xB702, false);
    FailNth(0xB5, false, 1);  // the speed table's pair; the fixed pair follows
    EXPECT_EQ(lv800::LV800_VQ_DeviceOpen(), TOLMARIX_OK);

    OpenLv800(0xB706, false);
    scanner().state.print_geometry = {24, 100, 24, 100};
    FailNth(0x5B, true, 1);
    FailNth(0x52, true, 3);
    EXPECT_EQ(lv800::LV800_VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(lv800::g_lv800.print_images[0], (lv800::PrintImageGeometry{0, 0}));
    EXPECT_EQ(lv800::g_lv800.image_stored, 0);
    EXPECT_EQ(Sent().back(), Out(0x83, 0));
    EXPECT_EQ(g_scannerOn, 0);
}

TEST_F(Lv800OpenTest, TheResolutionRequestSetsTheResolutionEvenWhenItFails) {
    OpenLv800();
    FailNth(0xB6, false, 1);
    EXPECT_EQ(lv800::LV800_KM_SetDPI(300, lv800::g_lv800), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_imageDpi, 300);
}

TEST_F(Lv800OpenTest, ScannerOffSendsNothingWhenTheScannerIsAlreadyOff) {
    OpenLv800(0xB702, false);
    EXPECT_EQ(lv800::LV800_ScannerOff(lv800::g_lv800), TOLMARIX_OK);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Lv800OpenTest, TheOpenPrintsNothingWhileTheLogSwitchIsOff) {
    AddLv800();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetStatus(nullptr), TOLMARIX_OUT_OF_RANGE);
    uint32_t status = 0;
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(Lv800OpenTest, ReportsItsVersionText) {
    OpenLv800();
    EXPECT_STREQ(VQ_GetLibVer(), "Tolmarix_LV800.A.6");
}

}  // namespace
}  // namespace tolmarix::testing
