// VQ_DeviceOpen on an RK350: what the device receives per firmware group, and what the open
// leaves in the driver's state.
#include "drivers/rk350/rk350_fixture.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::kIdentification;
using testing::Join;
using testing::Out;
using testing::Pause;
using testing::Strings;

// The factory block holds rlevel 0x40, ADC speed 1, motor speed 6, direction 0 and LED 255;
// after the motor direction step the direction is 1.
struct Row300 {
    uint16_t led_index;  // LED << 8 | direction 1
    uint16_t hdelay;
    uint16_t m1, m2;
};

// The full transcript of the driver's open, in order; only the LED index, HDelay and margins come
// from the row. Each 0xF4 write directly follows a read of the block, because speed, LED and
// direction share that one request and the parts not being changed have to be sent along. In the
// fixed values, 0x4001 is rlevel 0x40 with ADC speed 1, and 0xDCDC is the threshold 220 twice.
Strings OpenSequence(const Row300& row) {
    return {Out(0xC3), Pause(1000), In(0x53, 1), In(0x50, 1), Out(0x74, 1), Out(0x70),
            // motor direction 1
            In(0xF0, 20), Out(0xF4, 6, 0xFF01),
            // 300 DPI: resolution, configuration read, LED 240, thresholds 220, speed 6,
            // HDelay, margins
            Out(0xB6, 300), In(0xF0, 20), In(0xF0, 20), Out(0xF4, 6, row.led_index), Out(0x71),
            Out(0xF3, 0x4001, 0xDCDC), Out(0x71), In(0xF0, 20), Out(0xF4, 6, row.led_index),
            Out(0xBD, row.hdelay), Out(0xB5, row.m1, row.m2),
            // the kept LED brightness, the motor speed code, the head move speeds
            In(0xF0, 20), Out(0xF4, 6, row.led_index), Out(0x71), In(0xF0, 20),
            Out(0xF4, 6, row.led_index), Out(0x9B, 2, 3),
            // print-image geometry read and written back (ROM 24 x 100, RAM 24 x 384)
            In(0x5B, 8), Out(0x96, 0x8000 | 24, 100), Out(0x96, 24, 384),
            // the ADC caches, then scanner off
            In(0xF0, 20), In(0xF0, 20), In(0xF0, 20), In(0xF0, 20), Out(0x82), Out(0x83, 0x0F)};
}

struct OpenCase {
    const char* name;
    uint16_t word;
    Row300 row;
};

std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }

// The groups do not follow the numeric order of the version words: 0xF001 belongs to group B
// although 0xF000 and 0xF102, on either side of it, are group A. A single comparison against a
// limit would put it in the wrong group.
const OpenCase kOpenCases[] = {
    {"group A 0xF000", 0xF000, {0xF001, 10, 512, 416}},
    {"group A, last word below 0xF103", 0xF102, {0xF001, 10, 512, 416}},
    {"0xF001 in group B below 0xF113", 0xF001, {0xF001, 15, 5, 512}},
    {"group B below 0xF113 from 0xF103", 0xF103, {0xF001, 15, 5, 512}},
    {"group B from 0xF113", 0xF113, {0xF001, 15, 5, 512}},
    {"top of the range", 0xF1FF, {0xF001, 15, 5, 512}},
};

class Rk350OpenSequence : public testing::Rk350Test,
                          public ::testing::WithParamInterface<OpenCase> {};

// The geometry is set before the open so that the read and the two write-backs carry known
// numbers. The export's identification comes first in the transcript, and the scanner-off at the
// end is why the motor is stopped and g_scannerOn is 0 although the open succeeded.
TEST_P(Rk350OpenSequence, DeviceReceivesTheSettingsOfItsGroupAndIsLeftSwitchedOff) {
    const OpenCase& c = GetParam();
    auto& scanner = Attach(c.word);
    scanner.state.print_geometry = {24, 100, 24, 384};
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Join({kIdentification, OpenSequence(c.row)})));

    EXPECT_EQ(driver().version_word, c.word);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_imageDpi, 300);
    EXPECT_EQ(driver().motor_speed_code, 6u);
    EXPECT_EQ(driver().led_bright, 240);
    EXPECT_EQ(driver().motor_dir, 1);
    EXPECT_EQ(driver().image_stored, 1);
    EXPECT_EQ(driver().print_geometry, (rk350::PrintImageGeometry{24, 100, 24, 384}));
    EXPECT_EQ(scanner.state.model, 1);
    EXPECT_EQ(scanner.state.dpi, 300);
    EXPECT_FALSE(scanner.state.motor_running);
    EXPECT_EQ(scanner.state.led, 0x0F);
}

INSTANTIATE_TEST_SUITE_P(ByFirmware, Rk350OpenSequence, ::testing::ValuesIn(kOpenCases));

class Rk350Open : public testing::Rk350Test {};

// The caches are filled near the end of the open, after the resolution step, so the configuration
// shows the 220 written there and not the factory thresholds. Sets 1 and 2 are changed on the
// device beforehand to tell them apart from set 0.
TEST_F(Rk350Open, FillsTheAdcCachesFromTheDevice) {
    auto& scanner = Attach(0xF113);
    scanner.set_group(4, {1, 2, 3, 4});
    scanner.set_group(8, {5, 6, 7, 8});
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().adc[0], (AdcGroup{0x30, 0x12, 0x80, 0x84}));
    EXPECT_EQ(driver().adc[1], (AdcGroup{1, 2, 3, 4}));
    EXPECT_EQ(driver().adc[2], (AdcGroup{5, 6, 7, 8}));
    // The resolution wrote its threshold into both places.
    EXPECT_EQ(driver().adc_config, (rk350::AdcConfig{0x40, 0x01, 220, 220}));
}

struct GeometryCase {
    uint16_t rom_bytes_per_line, rom_lines;
    uint8_t stored;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "rom_bytes_per_line", c.rom_bytes_per_line,
                                   "rom_lines", c.rom_lines, "stored", c.stored);
}

class StoredImageFlag : public testing::Rk350Test,
                        public ::testing::WithParamInterface<GeometryCase> {};

// The RAM pair stays at 24 x 384 in all rows, so the row with a zero ROM pair shows that the RAM
// pair does not set the flag. One value other than zero is enough: 24 with 0 lines counts as
// stored.
TEST_P(StoredImageFlag, IsSetWhenEitherValueOfTheRomPairIsNotZero) {
    auto& scanner = Attach(0xF113);
    scanner.state.print_geometry = {GetParam().rom_bytes_per_line, GetParam().rom_lines, 24, 384};
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().image_stored, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(RomPairs, StoredImageFlag,
                         ::testing::Values(GeometryCase{0, 0, 0}, GeometryCase{24, 0, 1},
                                           GeometryCase{0, 384, 1}));

// Writing back after a failed read would replace the device's record with zeros, so both 0x96
// writes must be left out. The open itself still answers OK.
TEST_F(Rk350Open, AFailedGeometryReadWritesNothingBackAndFindsNoStoredImage) {
    auto& scanner = Attach(0xF113);
    scanner.state.print_geometry = {24, 384, 24, 200};
    FailNth(0x5B, true);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0x96, false), ElementsAre());
    EXPECT_EQ(scanner.state.print_geometry.rom_lines, 384);  // the device keeps its record
    EXPECT_EQ(driver().image_stored, 0);
    EXPECT_EQ(driver().print_geometry, (rk350::PrintImageGeometry{0, 0, 0, 0}));
}

TEST_F(Rk350Open, AFailedLedWriteOfTheResolutionLeavesTheKeptBrightnessForTheNextStep) {
    Attach(0xF000);
    FailNth(0xF4, false, 2);  // direction first, then the resolution's LED
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto writes = RequestsOf(0xF4, false);
    ASSERT_EQ(writes.size(), 5u);
    // The fourth write is the step that sends the kept brightness. The driver takes over 240 only
    // when its write succeeds, so after the failure this step sends 255 (0xFF01) where a normal
    // open sends 240 (0xF001).
    EXPECT_EQ(writes[3].index, 0xFF01);  // LED 255, direction 1
    EXPECT_EQ(driver().led_bright, 255);
}

// The identification reads 0x53 three times and 0x50 once, so the driver's own reads are the
// fourth and the second. A lost major byte is filled in from the identification, giving 0xF113; a
// lost minor byte becomes zero, giving 0xF100.
TEST_F(Rk350Open, AVersionByteThatCannotBeReadComesFromTheIdentificationOrIsZero) {
    Attach(0xF113);
    FailNth(0x53, true, 4);  // the driver's own read of the major byte
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().version_word, 0xF113);

    Attach(0xF113);
    FailNth(0x50, true, 2);  // the driver's own read of the minor byte
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().version_word, 0xF100);
}

// The driver's state outlives the close inside Attach. The version word and the ADC sets are read
// afresh, so the 9s give way to the second device's values, while line number, pixel code,
// paper-out speed and log carry over.
TEST_F(Rk350Open, ASecondOpenRenewsWhatItWritesAndKeepsTheRest) {
    OpenAndSwitchOn(0xF000);
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    driver().paper_out_speed = 5;
    driver().log = 1;
    ASSERT_EQ(VQ_SetAdcParam1(9, 9, 9, 9), TOLMARIX_OK);

    auto& second = Attach(0xF113);
    second.set_group(4, {1, 2, 3, 4});
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().version_word, 0xF113);
    EXPECT_EQ(driver().adc[1], (AdcGroup{1, 2, 3, 4}));
    EXPECT_EQ(driver().line_number, 500);
    EXPECT_EQ(driver().pixel_code, 1);
    EXPECT_EQ(driver().paper_out_speed, 5);
    EXPECT_EQ(driver().log, 1);
}

TEST_F(Rk350Open, AnOpenOfADeviceThatStopsAnsweringHalfWayStillAnswers0AndKeepsItsCaches) {
    Attach(0xF113);
    sim::Fault fault;
    fault.match.op = sim::Op::Control;
    // Four identification requests, then 0xC3 and the two version reads make seven, so the eighth,
    // Out(0x74, 1), is the first to fail. The pause between them is not a control request and does
    // not count.
    fault.nth = 8;  // after the identification and the version reads, nothing gets through
    fault.times = 1000;
    bus.inject(fault);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(driver().version_word, 0xF113);
    // With the block reads failing, the ADC set, LED and direction hold the driver's defaults
    // instead of zeros or half-read data, and the open reports none of the failures to its caller.
    EXPECT_EQ(driver().adc[0], rk350::kDefaultAdcSet);
    EXPECT_EQ(driver().led_bright, 255);
    EXPECT_EQ(driver().motor_dir, 0);
}

TEST_F(Rk350Open, VersionTextNamesTheDriver) {
    OpenRk350();
    EXPECT_STREQ(VQ_GetLibVer(), "Tolmarix_RK350.A.14");
}

}  // namespace
}  // namespace tolmarix
