// The RK370XE's settings through the exports: its one resolution table, pixel data sizes as the
// device's codes, the ADC values as the device holds them, and the exports it does not offer.
#include "tests/drivers/rk370xe/rk370xe_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;
using testing::CallerRecord;

// Drives the settings exports against a simulated scanner and compares three things: the requests
// the call sent, the state the simulated device ends up with, and the copy the driver keeps in
// rk370(). A test opens the link first, with OpenRk350 where the scanner may stay off and
// OpenAndSwitchOn where the export needs it on. Getter tests often change the device behind the
// driver's back, so a value taken from the kept copy would show up as wrong. Resolutions, pixel
// codes and ADC sets run as parameterised suites, and the closing test goes through exports that
// are refused without a request.
class Rk370xeSettings : public testing::Rk370xeTest {};

// ---- resolution ------------------------------------------------------------------------------

struct DpiCase {
    // Version word the simulated scanner reports at the open; the rows use 0xF200 and 0xF3FF, the
    // two ends of this model's range.
    uint16_t word;
    uint32_t dpi;
    uint8_t led, threshold;
    // speed is the value of the last 0xF4 request; m1 and m2 go out together in 0xB5.
    uint16_t speed, m1, m2;
};

std::ostream& operator<<(std::ostream& os, const DpiCase& c) {
    return os << std::hex << c.word << std::dec << " at " << c.dpi;
}

class Resolution : public testing::Rk370xeTest, public ::testing::WithParamInterface<DpiCase> {};

// The order matters: 0xF4 goes out twice with the same LED and direction word. The first changes
// the LED and still carries speed 6, the second carries the row's speed. The thresholds go between
// them in 0xF3, whose first word 0x4001 holds the two other configuration bytes, 0x40 and 0x01.
TEST_P(Resolution, SendsTheRowOfTheTableWithHDelay40OnEveryFirmware) {
    const DpiCase& c = GetParam();
    auto& scanner = OpenRk350(c.word);
    ASSERT_EQ(VQ_SetImageDPI(c.dpi), TOLMARIX_OK);
    // LED brightness in the high byte, motor direction 1 in the low one: brightness 100 gives
    // 0x6401.
    const uint16_t led_dir = static_cast<uint16_t>(c.led << 8 | 1);
    // One table value fills both thresholds: 240 gives 0xF0F0.
    const uint16_t thresholds = static_cast<uint16_t>(c.threshold << 8 | c.threshold);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB6, static_cast<uint16_t>(c.dpi)), In(0xF0, 20),
                                    In(0xF0, 20), Out(0xF4, 6, led_dir), Out(0x71),
                                    Out(0xF3, 0x4001, thresholds), Out(0x71), In(0xF0, 20),
                                    Out(0xF4, c.speed, led_dir), Out(0xBD, 40),
                                    Out(0xB5, c.m1, c.m2)));
    EXPECT_EQ(g_imageDpi, static_cast<int>(c.dpi));
    EXPECT_EQ(scanner.led_bright(), c.led);
    // The eject derives its speed value from this field, so a resolution change also changes how a
    // sheet is ejected.
    EXPECT_EQ(rk370().written_motor_speed, c.speed);
    EXPECT_EQ(rk370().adc_config.threshold0, c.threshold);
}

// Each resolution runs at both ends of the version range with equal expectations, which shows that
// the row depends on the DPI and not on the firmware.
INSTANTIATE_TEST_SUITE_P(
    Rows, Resolution,
    ::testing::Values(DpiCase{0xF200, 100, 100, 240, 8, 0, 110},
                      DpiCase{0xF3FF, 100, 100, 240, 8, 0, 110},
                      DpiCase{0xF200, 200, 180, 220, 8, 4, 256},
                      DpiCase{0xF3FF, 200, 180, 220, 8, 4, 256},
                      DpiCase{0xF200, 300, 240, 220, 6, 10, 416},
                      DpiCase{0xF3FF, 300, 240, 220, 6, 10, 416}));

// 150 has no row in the table. The refusal comes before the first request, and g_imageDpi stays at
// the 300 that the open left, so driver and device still agree.
TEST_F(Rk370xeSettings, AnotherResolutionAnswers8WithNothingSent) {
    OpenRk350(kWord);
    EXPECT_EQ(VQ_SetImageDPI(150), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), ElementsAre());
    EXPECT_EQ(g_imageDpi, 300);
}

// ---- pixel data size -------------------------------------------------------------------------

class PixelCode : public testing::Rk370xeTest, public ::testing::WithParamInterface<uint32_t> {};

// No conversion happens in either direction: code 8 goes out as value 8 of request 0x63, is held
// by the device and the driver as 8, and is read back as 8.
TEST_P(PixelCode, IsSentAsGivenAndKept) {
    auto& scanner = OpenAndSwitchOn(kWord);
    ASSERT_EQ(VQ_SetPixelDataSize(GetParam()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x63, static_cast<uint16_t>(GetParam()))));
    EXPECT_EQ(scanner.state.pixel_size, GetParam());
    EXPECT_EQ(rk370().pixel_code, GetParam());
    // 99 is none of the tested codes, so an output that was left unwritten would fail the
    // comparison.
    uint32_t read_back = 99;
    ASSERT_EQ(VQ_GetPixelDataSize(&read_back), TOLMARIX_OK);
    EXPECT_EQ(read_back, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Codes, PixelCode, ::testing::Values(0u, 1u, 2u, 4u, 8u));

TEST_F(Rk370xeSettings, TheReadPixelCodeIsTheDevicesByte) {
    auto& scanner = OpenAndSwitchOn(kWord);
    // Set on the device alone, so that the getter can return 1 only by asking the device.
    scanner.state.pixel_size = 1;  // 4-bit mode
    uint32_t code = 99;
    ASSERT_EQ(VQ_GetPixelDataSize(&code), TOLMARIX_OK);
    EXPECT_EQ(code, 1u);
    // A successful read also refreshes the driver's kept code.
    EXPECT_EQ(rk370().pixel_code, 1);

    // A failed read sets the caller's value to 0 (it held 1 from the read before) but leaves the
    // kept code at 1. The ADC getters behave differently: they leave the caller's bytes as they
    // were.
    FailRequest(0x56, true);
    EXPECT_EQ(VQ_GetPixelDataSize(&code), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(rk370().pixel_code, 1);
}

// The link is open but the scanner was not switched on, which is enough for both exports to refuse
// before sending anything.
TEST_F(Rk370xeSettings, PixelDataSizeWhileOffAnswers6WithItsOwnLineWhenLogging) {
    OpenRk350(kWord);
    rk370().log = 1;
    uint32_t code = 99;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_SetPixelDataSize(2), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_GetPixelDataSize(&code), TOLMARIX_SCANNER_OFF);
    // The captured text is compared in full, so one line per refused call is expected and no other
    // output.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "RK370_VQ_PixelDataSize : make sure that feeder eanbled.\n"
              "RK370_VQ_GetPixelDataSize : make sure that feeder eanbled.\n");
    // A refusal leaves the output alone, unlike a failed request, which writes 0 to it.
    EXPECT_EQ(code, 99u);
    EXPECT_THAT(Sent(), ElementsAre());
}

// ---- ADC parameters, line number, motor direction ------------------------------------------

int SetSet(int set, uint8_t g, uint8_t o, uint8_t b, uint8_t c) {
    // Lets one parameterised test reach the three exports by set number; a number other than 0 or
    // 1 goes to set 2.
    switch (set) {
        case 0: return VQ_SetAdcParam0(g, o, b, c);
        case 1: return VQ_SetAdcParam1(g, o, b, c);
        default: return VQ_SetAdcParam2(g, o, b, c);
    }
}

int GetSet(int set, uint8_t* g, uint8_t* o, uint8_t* b, uint8_t* c) {
    switch (set) {
        case 0: return VQ_GetAdcParam0(g, o, b, c);
        case 1: return VQ_GetAdcParam1(g, o, b, c);
        default: return VQ_GetAdcParam2(g, o, b, c);
    }
}

class AdcSet : public testing::Rk370xeTest, public ::testing::WithParamInterface<int> {};

TEST_P(AdcSet, WritesAreStoredInTheDeviceAndReadsComeFromIt) {
    const int set = GetParam();
    // The sets lie one after another in the device's block, four bytes each, so set 2 starts at
    // byte 8.
    const size_t at = 4 * static_cast<size_t>(set);
    auto& scanner = OpenRk350(kWord);
    ASSERT_EQ(SetSet(set, 10, 20, 30, 40), TOLMARIX_OK);
    // The set number is added to the request code, so set 2 is written with 0xF2. The four bytes
    // travel as two words, first byte high: 10 and 20 give 0x0A14, 30 and 40 give 0x1E28. Request
    // 0x71 then stores them.
    EXPECT_THAT(Sent(), ElementsAre(Out(static_cast<uint8_t>(0xF0 + set), 0x0A14, 0x1E28),
                                    Out(0x71)));
    EXPECT_EQ(scanner.group(at, true), (std::array<uint8_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(rk370().adc[set], (AdcGroup{10, 20, 30, 40}));

    // New bytes on the device side only: a getter answering from the kept copy would still return
    // 10, 20, 30, 40.
    scanner.set_group(at, {1, 2, 3, 4});
    uint8_t g = 0, o = 0, b = 0, c = 0;
    ASSERT_EQ(GetSet(set, &g, &o, &b, &c), TOLMARIX_OK);
    EXPECT_EQ((std::array<uint8_t, 4>{g, o, b, c}), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(rk370().adc[set], (AdcGroup{1, 2, 3, 4}));
    // driver() is a separate state, still at the RK350's defaults; a write that landed there would
    // mix up the two models.
    EXPECT_EQ(driver().adc[set], rk350::kDefaultAdcSet);
}

INSTANTIATE_TEST_SUITE_P(Sets, AdcSet, ::testing::Values(0, 1, 2));

// The configuration uses the code after the three sets, 0xF3, with the same packing: 1 and 2 give
// 0x0102, 3 and 4 give 0x0304.
TEST_F(Rk370xeSettings, AdcConfigurationGoesToTheDeviceAndBack) {
    auto& scanner = OpenRk350(kWord);
    ASSERT_EQ(VQ_SetAdcConfig(1, 2, 3, 4), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xF3, 0x0102, 0x0304), Out(0x71)));
    EXPECT_EQ(scanner.group(sim::rk350_block::kConfig, true), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    uint8_t r = 0, s = 0, t0 = 0, t1 = 0;
    ASSERT_EQ(VQ_GetAdcConfig(&r, &s, &t0, &t1), TOLMARIX_OK);
    EXPECT_EQ((std::array<uint8_t, 4>{r, s, t0, t1}), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(rk370().adc_config, (rk350::AdcConfig{1, 2, 3, 4}));
}

TEST_F(Rk370xeSettings, AFailedAdcReadLeavesTheCallersBytesAndTheCache) {
    OpenRk350(kWord);
    const AdcGroup kept = rk370().adc[1];
    // true selects the IN request. IN 0xF0 reads the block in which set 1 also lies, so failing it
    // stops this getter although set 1 is written with 0xF1.
    FailRequest(0xF0, true);
    uint8_t g = 7, o = 7, b = 7, c = 7;
    EXPECT_EQ(VQ_GetAdcParam1(&g, &o, &b, &c), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ((std::array<uint8_t, 4>{g, o, b, c}), (std::array<uint8_t, 4>{7, 7, 7, 7}));
    EXPECT_EQ(rk370().adc[1], kept);
}

TEST_F(Rk370xeSettings, LineNumberMotorDirectionAndLedReachTheDevice) {
    auto& scanner = OpenRk350(kWord);
    // 10000 is the highest line number accepted; 10001 is refused.
    EXPECT_EQ(VQ_SetLineNumber(10001), TOLMARIX_OUT_OF_RANGE);
    ASSERT_EQ(VQ_SetLineNumber(10000), TOLMARIX_OK);
    EXPECT_EQ(scanner.state.line_number, 10000);
    scanner.state.line_number = 320;
    uint32_t lines = 0;
    ASSERT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 320u);
    EXPECT_EQ(rk370().line_number, 320);

    // The device holds direction 1 after being given 3, while the driver keeps the 3 as passed.
    // The getter asks the device and so returns 1.
    ASSERT_EQ(VQ_SetMotorDir(3), TOLMARIX_OK);
    EXPECT_EQ(scanner.motor_dir(), 1);
    EXPECT_EQ(rk370().motor_dir, 3);
    uint32_t dir = 0;
    ASSERT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 1u);

    ASSERT_EQ(VQ_SetLedBright(77), TOLMARIX_OK);
    // Byte 16 + 3 = 19, the last of the 20-byte block.
    EXPECT_EQ(scanner.group(16, true)[3], 77);  // stored with 0x71
    EXPECT_EQ(rk370().led_bright, 77);
    ASSERT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    // On and off differ in bits 4 and 5: 0x3F against 0x0F.
    EXPECT_EQ(scanner.state.led, 0x3F);
    ASSERT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_EQ(scanner.state.led, 0x0F);
}

// ---- what the RK370XE does not offer -------------------------------------------------------

TEST_F(Rk370xeSettings, TheRk350sEjectLengthsSpeedsCropAndSideSelectAnswer7) {
    // Switched on first, so that the refusals below cannot come from the scanner being off.
    OpenAndSwitchOn(kWord);
    CallerRecord record(2592, 100);
    EXPECT_EQ(VQ_SetScanEjectSpeedandDir(1, 1, 1), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_SetPaperOutSpeed(5), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_EjectLength(100), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_RejectLength(100), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_CropOption(1), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_ScanSelect("a", "b", 0), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Sent(), ElementsAre());
}

}  // namespace
}  // namespace tolmarix
