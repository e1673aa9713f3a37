// VQ_DeviceOpen on an RK220: what the device receives, per firmware, and what the open leaves in
// the driver's state.
#include "device/usb_link.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_open.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Pause;
using Strings = std::vector<std::string>;

// Concatenates lists in the order given, so each case can be put together from shared pieces. The
// result is compared element by element with what the device saw, so the order of the parts is the
// order of requests the open must keep.
Strings Join(std::initializer_list<Strings> parts) {
    Strings all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Identification by the interface: the byte alone up to 0x8C, the byte and the minor above.
Strings Identification(uint8_t major) {
    // For 0x8B this gives two four-byte reads. For 0xE2 it gives those two, then a one-byte
    // version read and the minor. The failure tests below count on these numbers: three reads of
    // 0x53 and one of 0x50 come before the open makes its own.
    if (major <= 0x8C) return {In(0x53, 4), In(0x53, 4)};
    return {In(0x53, 4), In(0x53, 4), In(0x53, 1), In(0x50, 1)};
}

// The factory block holds motor speed 3400 (0x0D48), direction 0, LED 255.
const Strings kUpToVersionRead = {
    Out(0xC3), Pause(1000), Out(0x62, 9999), Out(0x74, 1), Out(0x70),
    In(0x52, 16), Out(0x65, 0x0D48, 0xFF01),  // motor direction 1
    In(0x52, 16), Out(0x65, 0x0D48, 0xFF01), Out(0x71),  // LED 255
    In(0x53, 4)};
// Follows the version read in the 0xE2 and 0xE3 cases. Without this read the low byte of the
// version word is 0, which is why byte 0x8C with minor 0x33 is expected as 0x8C00.
const Strings kMinorRead = {In(0x50, 1)};
// 200 DPI: resolution and line delay, then the motor speed of the firmware class.
Strings Resolution200(uint16_t speed) {
    // Request 0x65 carries speed, direction and LED together, so the block is read first to send
    // the other two back unchanged. 0xFF01 is LED 255 in the high byte and direction 1 in the low
    // byte.
    return {Out(0xB6, 200), Out(0xBD, 20), In(0x52, 16), Out(0x65, speed, 0xFF01)};
}
Strings OddWordLed(uint8_t led) {
    // The speed 5 set just before is sent again because the LED shares its request. LED 118 is
    // 0x76, so the second word becomes 0x7601. The closing 0x71 saves the settings, which the
    // plain motor speed step does not do.
    return {In(0x52, 16), Out(0x65, 5, static_cast<uint16_t>(led << 8 | 1)), Out(0x71)};
}
Strings Margins(uint16_t a, uint16_t b) { return {Out(0xB5, a, b)}; }
const Strings kMoveSpeed = {Out(0x9B, 3, 2)};
// The factory configuration rlevel 0x40, thresholds 0x80 and 0x90, with ADC speed 0 or 1.
Strings AdcSpeed(uint8_t speed) {
    // The four configuration bytes travel as two words, so the read has to come first to keep the
    // level and the thresholds. With speed 1 the first word is 0x4001, and only its low byte
    // differs from the case with speed 0.
    return {In(0x52, 16), Out(0x64, static_cast<uint16_t>(0x4000 | speed), 0x8090), Out(0x71)};
}
const Strings kScannerOff = {Out(0x82)};

class Rk220Open : public testing::Rk220Test {};

// The expected word holds the major in its high byte and the minor in its low byte, so 0xE2 and
// 0x05 give 0xE205. Its parity then picks the settings for 0x8B and for the 0xE2 and 0xE3 bytes.
struct OpenCase {
    const char* name;
    uint8_t major, minor;
    uint16_t word;
    Strings open;  // after the identification
};

// Lets the test framework print a case by its name in a failure message instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }

// Early bytes take margins 300 and 300, even words 120 and 230, odd words 160 and 320 with motor
// speed 5 and an LED step. Two cases depart from their class: 0x8B sends no ADC speed, and 0xE311
// takes LED 118 where 0xE205 takes 255.
const OpenCase kOpenCases[] = {
    {"byte 136, early", 0x88, 0, 0x8800,
     Join({kUpToVersionRead, Resolution200(3400), Margins(300, 300), kMoveSpeed, AdcSpeed(0),
           kScannerOff})},
    {"byte 138, early", 0x8A, 0, 0x8A00,
     Join({kUpToVersionRead, Resolution200(3400), Margins(300, 300), kMoveSpeed, AdcSpeed(0),
           kScannerOff})},
    {"byte 139, even word, no ADC step", 0x8B, 0, 0x8B00,
     Join({kUpToVersionRead, Resolution200(3400), Margins(120, 230), kMoveSpeed, kScannerOff})},
    {"byte 140, early", 0x8C, 0x33, 0x8C00,
     Join({kUpToVersionRead, Resolution200(3400), Margins(300, 300), kMoveSpeed, AdcSpeed(0),
           kScannerOff})},
    {"byte 226, odd word 0xE205", 0xE2, 0x05, 0xE205,
     Join({kUpToVersionRead, kMinorRead, Resolution200(5), OddWordLed(255), Margins(160, 320),
           kMoveSpeed, AdcSpeed(1), kScannerOff})},
    {"byte 227, odd word 0xE311", 0xE3, 0x11, 0xE311,
     Join({kUpToVersionRead, kMinorRead, Resolution200(5), OddWordLed(118), Margins(160, 320),
           kMoveSpeed, AdcSpeed(1), kScannerOff})},
    {"word 0xE200, even", 0xE2, 0x00, 0xE200,
     Join({kUpToVersionRead, kMinorRead, Resolution200(3400), Margins(120, 230), kMoveSpeed,
           AdcSpeed(1), kScannerOff})},
    {"word 0xE316, even", 0xE3, 0x16, 0xE316,
     Join({kUpToVersionRead, kMinorRead, Resolution200(3400), Margins(120, 230), kMoveSpeed,
           AdcSpeed(1), kScannerOff})},
};

class Rk220OpenSequence : public testing::Rk220Test,
                          public ::testing::WithParamInterface<OpenCase> {};

// Attaches and opens by hand because OpenRk220 clears the transcript, which is the very thing
// compared here. The match covers the whole transcript, so one extra, missing or reordered request
// fails the case.
TEST_P(Rk220OpenSequence, DeviceReceivesTheSettingsOfItsFirmwareAndIsLeftSwitchedOff) {
    const OpenCase& c = GetParam();
    Attach(c.major, c.minor);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Join({Identification(c.major), c.open})));

    EXPECT_EQ(driver().fw_version, c.major);
    EXPECT_EQ(driver().version_word, c.word);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(g_imageDpi, 200);
    EXPECT_EQ(firmware().state.dpi, 200);
    EXPECT_FALSE(firmware().state.motor_running);
}

INSTANTIATE_TEST_SUITE_P(ByFirmware, Rk220OpenSequence, ::testing::ValuesIn(kOpenCases));

// Version 0xE210 is an even word, so margins 120 and 230 and motor speed 3400 are expected. The
// device and the driver's cache are checked apart, since a setting could reach one and not the
// other.
TEST_F(Rk220Open, OpenLeavesTheDeviceSettingsAndTheCacheItWrote) {
    auto& fw = OpenRk220(0xE2, 0x10);
    EXPECT_EQ(fw.state.line_number, 9999);
    EXPECT_EQ(fw.state.model, 1);
    EXPECT_EQ(fw.state.restores, 1);
    EXPECT_EQ(fw.motor_dir(), 1);
    EXPECT_EQ(fw.led_bright(), 255);
    EXPECT_EQ(fw.state.hdelay, 20);
    EXPECT_THAT(fw.state.margin, ::testing::ElementsAre(120, 230));
    EXPECT_THAT(fw.state.head_move_speed, ::testing::ElementsAre(3, 2));
    EXPECT_THAT(fw.group(sim::rk220_block::kConfig), ::testing::ElementsAre(0x40, 1, 0x80, 0x90));
    // The working configuration and the stored one must agree, which shows that the save followed
    // the ADC speed write.
    EXPECT_EQ(fw.stored_group(sim::rk220_block::kConfig), fw.group(sim::rk220_block::kConfig));

    const auto& s = driver();
    EXPECT_EQ(s.fw_subversion, 0x10);
    EXPECT_EQ(s.adc.Adc_rlevel, 0x40);
    EXPECT_EQ(s.adc.Adc_speed, 1);
    EXPECT_EQ(s.adc.Adc_threshold1, 0x90);
    EXPECT_EQ(s.adc.Scan_motor_dir, 1);
    EXPECT_EQ(s.adc.Led_bright, 255);
    EXPECT_EQ(s.adc.Scan_motor_speed, 3400);
    EXPECT_EQ(s.dpi_pair, (std::array<int32_t, 2>{120, 230}));
    EXPECT_EQ(s.select_pending, 0);
}

// Both settings live in the driver's state and outlast the close. The next open sends them in
// place of the defaults 9999 and 3, 2. The transcript is cleared after the close so that the
// matches can come from the second open alone.
TEST_F(Rk220Open, OpenSendsTheLineNumberAndMoveSpeedCachedBeforeIt) {
    OpenRk220();
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetTPHMoveSpeed(7, 9), TOLMARIX_OK);
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();

    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto seen = Seen();
    EXPECT_THAT(seen, ::testing::Contains(Out(0x62, 500)));
    EXPECT_THAT(seen, ::testing::Contains(Out(0x9B, 7, 9)));
}

// Nothing of an earlier device decides the firmware class of the next one.
struct HistoryCase {
    const char* name;
    uint8_t first_major, first_minor;
    uint8_t major;
    uint16_t word;
    uint16_t margin0, margin1;
    int saves;  // the LED 255 and, but for 0x8B, the ADC configuration: no odd-word LED
};

std::ostream& operator<<(std::ostream& os, const HistoryCase& c) { return os << c.name; }

class Rk220OpenAfterAnother : public testing::Rk220Test,
                              public ::testing::WithParamInterface<HistoryCase> {};

// The first device has an odd sub-version. If its 0x11 survived, 0x8B would compose 0x8B11 and be
// taken for an odd word with margins 160 and 320, not 0x8B00 with 120 and 230. Attach makes a new
// device model, so the save count covers the second open alone.
TEST_P(Rk220OpenAfterAnother, ClassComesFromThisDeviceAlone) {
    const HistoryCase& c = GetParam();
    OpenRk220(c.first_major, c.first_minor);
    OpenRk220(c.major, 0);
    EXPECT_EQ(driver().fw_subversion, 0);
    EXPECT_EQ(driver().version_word, c.word);
    EXPECT_THAT(firmware().state.margin, ::testing::ElementsAre(c.margin0, c.margin1));
    EXPECT_EQ(firmware().motor_speed(), 3400);
    EXPECT_EQ(firmware().state.saves, c.saves);
}

INSTANTIATE_TEST_SUITE_P(
    OddWordFirst, Rk220OpenAfterAnother,
    ::testing::Values(HistoryCase{"0x8B takes even-word settings", 0xE3, 0x11, 0x8B, 0x8B00, 120, 230, 1},
                      HistoryCase{"0x8A composes its own word", 0xE2, 0x05, 0x8A, 0x8A00, 300, 300, 2},
                      HistoryCase{"0x89 composes its own word", 0xE2, 0x05, 0x89, 0x8900, 300, 300, 2}));

TEST_F(Rk220Open, OpenWritesNoAdcConfigurationItCouldNotRead) {
    Attach(0xE2, 0x10);
    // Block reads of the open: motor direction, LED, motor speed, then the configuration.
    FailNth(0x52, true, 4);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto seen = Seen();
    // The failed read still shows in the transcript, and a count of four means it is not tried
    // again.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), In(0x52, 16)), 4);
    // The write would carry all four configuration bytes, so without a good read it would replace
    // the level and thresholds with values the device never reported.
    EXPECT_THAT(seen, ::testing::Not(::testing::Contains(::testing::StartsWith("OUT 64"))));
    EXPECT_EQ(seen.back(), Out(0x82));
    EXPECT_EQ(firmware().state.saves, 1);  // the LED's only
    EXPECT_FALSE(driver().known.config);
}

// The failed check does not end the open: the line number and the final switch-off are still sent,
// and the call still answers OK.
TEST_F(Rk220Open, OpenGoesOnAndAnswersZeroWhenTheDeviceCheckFails) {
    Attach(0xE2, 0x10);
    FailNth(0xC3, false, 1);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto seen = Seen();
    EXPECT_EQ(seen.back(), Out(0x82));
    EXPECT_THAT(seen, ::testing::Contains(Out(0x62, 9999)));
    EXPECT_EQ(g_scannerOn, 0);
}

TEST_F(Rk220Open, FailedVersionReadAtOpenKeepsTheByteThisOpenIdentified) {
    Attach(0xE3, 0x11);
    // The probe and the interface's word read answer; the open's own read fails.
    FailNth(0x53, true, 4);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().fw_version, 0xE3);
    EXPECT_EQ(driver().version_word, 0xE311);
}

// The earlier device leaves sub-version 0x11 behind. If that were kept, the word would be 0xE211,
// and with the real minor it would be 0xE205, both odd. Zero gives 0xE200, an even word, and so
// the margins 120 and 230.
TEST_F(Rk220Open, FailedSubVersionReadAtOpenCountsAsSubVersionZero) {
    OpenRk220(0xE3, 0x11);
    Attach(0xE2, 0x05);
    // The interface's minor read answers; the open's fails.
    FailNth(0x50, true, 2);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().version_word, 0xE200);
    EXPECT_THAT(firmware().state.margin, ::testing::ElementsAre(120, 230));
}

TEST_F(Rk220Open, OpenLeavesTheBackSideCacheToBeFilledFromTheDeviceBeforeItIsSent) {
    auto& fw = OpenRk220(0xE2, 0x10);
    EXPECT_FALSE(driver().known.side0);
    EXPECT_FALSE(driver().known.side1);
    EXPECT_TRUE(driver().known.config);

    // A single block read fills both sides, since all the groups come in the same 16 bytes. Until
    // then the flags of the two sides stay false, which marks their cached values as not yet read
    // from the device.
    ASSERT_EQ(rk220::CompleteAdcCache(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray({In(0x52, 16)}));
    EXPECT_EQ(driver().adc.Adc_gain0, fw.group(sim::rk220_block::kSide0)[0]);
    EXPECT_EQ(driver().adc.Adc_contrast1, fw.group(sim::rk220_block::kSide1)[3]);
    EXPECT_TRUE(driver().known.all());
}

// A driver of the family with a state and a table of its own: a row only for 158 DPI.
std::optional<rk220::ResolutionRow> OnlyAt158(const rk220::Rk220State&, int resolution) {
    if (resolution != 158) return std::nullopt;
    // The row gives motor speed 7, LED 104 and the margins 0 and 256, as the requests expected in
    // the test below show.
    return rk220::ResolutionRow{7, 104, {0, 256}};
}

TEST_F(Rk220Open, OpenSettingsServeAnotherDriversStateAndTable) {
    auto& fw = Attach(0xE3, 0x12);
    // Opens the link alone, so that OpenSettings below runs on the state and table passed to it
    // and not as part of VQ_DeviceOpen.
    ASSERT_EQ(Usb_Open(), 1);
    bus.clear_transcript();
    // A copy taken before the calls, against which the end of the test checks that the shared
    // RK220 state was left alone.
    const rk220::Rk220State rk220_before = driver();
    rk220::Rk220State other;
    other.line_number = 640;

    g_imageDpi = 200;
    const rk220::Variant variant{.resolution_row = OnlyAt158};
    rk220::OpenSettings(other, variant);
    EXPECT_EQ(other.fw_version, 0xE3);
    EXPECT_EQ(other.version_word, 0xE312);
    EXPECT_EQ(fw.state.line_number, 640);
    EXPECT_THAT(fw.state.margin, ::testing::ElementsAre(0, 0));  // no row at 200 DPI
    EXPECT_EQ(fw.state.hdelay, 0);
    EXPECT_EQ(other.adc.Adc_speed, 1);

    bus.clear_transcript();
    EXPECT_EQ(rk220::SetImageResolution(158, other, variant), TOLMARIX_OK);
    // The first 0x65 keeps the LED 255 the device reports and changes the speed to 7. The second
    // repeats the speed and sets LED 104, which is 0x68 and so makes 0x6801.
    EXPECT_THAT(Seen(), ElementsAreArray({Out(0xB6, 158), Out(0xBD, 20), In(0x52, 16),
                                          Out(0x65, 7, 0xFF01), In(0x52, 16),
                                          Out(0x65, 7, 0x6801), Out(0x71), Out(0xB5, 0, 256)}));
    EXPECT_EQ(other.adc.Scan_motor_speed, 7);
    EXPECT_EQ(other.adc.Led_bright, 104);
    EXPECT_EQ(driver().adc, rk220_before.adc);
    EXPECT_EQ(driver().version_word, rk220_before.version_word);
    EXPECT_EQ(driver().line_number, rk220_before.line_number);
}

}  // namespace
}  // namespace tolmarix
