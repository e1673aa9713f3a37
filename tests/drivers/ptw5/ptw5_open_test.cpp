// VQ_DeviceOpen on a PTW5: the firmware class and subclass by word, what the device receives,
// and what the open leaves in the driver's state.
#include "drivers/ptw5/ptw5_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Sleep;
using Strings = std::vector<std::string>;

// The factory block holds motor speed step 6, direction 0 and LED 180 (0xB4); the simulated
// device reports no stored print image and an empty sensitivity table.
Strings OpenSequence(uint16_t use_option) {
    // Each 0x65 write carries motor speed, direction and LED together, so a read of the 16-byte
    // block comes before it to keep the fields that do not change. In 0xB401 the high byte is the
    // LED value 180 and the low byte is direction 1. The print image geometry is read, written
    // back as two pairs and read again. The LED and motor go off last.
    return {In(0x53, 1), In(0x50, 1), Out(0xC3), Sleep(100), Out(0x74, 0), Out(0x70),
            In(0x52, 16), Out(0x65, 6, 0xB401),  // direction 1
            In(0x52, 16), Out(0x65, 6, 0xB401),  // default motor speed 6
            Out(0xB6, 200), Out(0xB5, 300, 300),
            In(0x5B, 8), Out(0x96, 0x8000, 0), Out(0x96, 0, 0), In(0x5B, 8),
            In(0xD2, 16, 0), Out(0xD0, 0), Out(0xD1, 0), Out(0xC5, use_option, 0),
            In(0x52, 16), In(0x52, 16),  // side 0, then the configuration
            Out(0x83, 0), Out(0x82)};
}

// What one firmware word must lead to. The first value of the use option pair depends on the
// class: 0 for class 2 and 4 for class 3, when no other open came before.
struct ClassCase {
    uint16_t word;
    uint8_t firmware_class, subclass;
    uint16_t use_option;
};

// Lets googletest name the failing case by its firmware word in hexadecimal.
std::ostream& operator<<(std::ostream& os, const ClassCase& c) {
    return os << std::hex << "0x" << c.word;
}

// Nothing is opened in advance here, because the open itself is under test.
class Ptw5OpenByWord : public testing::Ptw5Test,
                       public ::testing::WithParamInterface<ClassCase> {};

TEST_P(Ptw5OpenByWord, DerivesClassAndSubclassAndSendsTheOpenSequence) {
    const ClassCase c = GetParam();
    Attach(c.word);
    // Attach closes the link first, so whatever that sent is dropped before the open is recorded.
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);

    const Strings seen = Seen();
    const Strings expected = OpenSequence(c.use_option);
    // Must stop the test when the transcript is too short: the iterator below would otherwise
    // start before the beginning of the vector.
    ASSERT_GE(seen.size(), expected.size());
    // After the interface's own identification reads.
    EXPECT_THAT(Strings(seen.end() - static_cast<std::ptrdiff_t>(expected.size()), seen.end()),
                ElementsAreArray(expected));
    EXPECT_EQ(driver().firmware_word, c.word);
    EXPECT_EQ(driver().firmware_class, c.firmware_class);
    EXPECT_EQ(driver().firmware_subclass, c.subclass);
    EXPECT_EQ(VQ_GetLibVer(), std::string("Tolmarix_PTW5.B.0"));
}

// The low byte alone does not give the subclass: 0x03 means 3 under 0xBA but 2 under 0xBB. The
// class 2 words expect subclass 0 only because no class 3 open came before; a class 2 open does
// not write the subclass.
INSTANTIATE_TEST_SUITE_P(Words, Ptw5OpenByWord,
                         ::testing::Values(ClassCase{0xB400, 2, 0, 0}, ClassCase{0xB5FF, 2, 0, 0},
                                           ClassCase{0xBA00, 3, 1, 4}, ClassCase{0xBA01, 3, 2, 4},
                                           ClassCase{0xBA03, 3, 3, 4}, ClassCase{0xBB03, 3, 2, 4},
                                           ClassCase{0xBB04, 3, 1, 4}, ClassCase{0xBB05, 3, 3, 4},
                                           ClassCase{0xBB06, 3, 1, 4}, ClassCase{0xBB07, 3, 3, 4}));

// Each test attaches or opens its own scanner, since the state before the open is part of the
// case.
class Ptw5Open : public testing::Ptw5Test {};

// The driver's state starts with the pair 4 and 0. A class 2 open overwrites it with 0 and 0, and
// a class 3 open sends whatever it finds. The order of the two opens therefore decides what the
// second device receives.
TEST_F(Ptw5Open, AClass2OpenLeavesUseOption0And0ForAClass3ScannerOpenedAfterIt) {
    OpenPtw5(0xB401);
    OpenPtw5(0xBB05);  // the class-3 open sends the pair the class-2 open left
    EXPECT_EQ(device().use_option, (std::array<uint16_t, 2>{0, 0}));
    EXPECT_EQ(driver().firmware_class, 3);
}

// Word 0xBA03 sets subclass 3 and the class 2 open leaves it there. Code that uses the subclass
// must therefore check the class as well.
TEST_F(Ptw5Open, AClass2OpenKeepsTheSubclassOfAnEarlierClass3Open) {
    OpenPtw5(0xBA03);
    OpenPtw5(0xB400);
    EXPECT_EQ(driver().firmware_class, 2);
    EXPECT_EQ(driver().firmware_subclass, 3);
}

TEST_F(Ptw5Open, LeavesTheScannerOffWithMotorSpeed6DirectionCache1AndTheLedCacheUntouched) {
    auto& fw = Attach(0xBA00);
    // The LED and motor are running beforehand, so the checks below see the open switch them off
    // and not merely find them off.
    fw.state.led = 16;
    fw.state.motor_running = true;
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(fw.state.led, 0);
    EXPECT_FALSE(fw.state.motor_running);
    EXPECT_EQ(driver().motor_speed, 6);
    EXPECT_EQ(driver().adc.Scan_motor_dir, 1);
    // The device's LED value of 180 passes through the open's block writes, but the driver does
    // not cache it. The cache stays 0 until an LED brightness operation fills it.
    EXPECT_EQ(driver().adc.Led_bright, 0);
    EXPECT_EQ(fw.state.current.adc[14], 1);  // the device's direction
}

TEST_F(Ptw5Open, FillsTheSide0AndConfigurationCachesFromTheDeviceButNotSide1) {
    OpenPtw5(0xBA00);
    const AdcParamBlock& c = driver().adc;
    EXPECT_EQ((AdcGroup{c.Adc_gain0, c.Adc_offset0, c.Adc_bright0, c.Adc_contrast0}),
              (AdcGroup{0x30, 0x12, 0x80, 0x84}));
    EXPECT_EQ((AdcGroup{c.Adc_rlevel, c.Adc_speed, c.Adc_threshold0, c.Adc_threshold1}),
              (AdcGroup{0x40, 0x01, 0x80, 0x90}));
    // The open reads side 0 and the configuration only, so the side 1 group still holds zeros.
    EXPECT_EQ((AdcGroup{c.Adc_gain1, c.Adc_offset1, c.Adc_bright1, c.Adc_contrast1}), AdcGroup{});
}

// The four values are two pairs. Bit 0x8000 in the first write marks the pair that ends up in
// rom_geometry, so 24 is sent as 0x8018 with index 300. The second write carries 24 and 120
// without that bit, for ram_geometry.
TEST_F(Ptw5Open, WritesBackTheStoredPrintImageGeometryAndReadsItAgain) {
    auto& fw = Attach(0xBA00);
    fw.state.print_geometry = {24, 300, 24, 120};
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto writes = RequestsOf(0x96, false);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].value, 0x8000 | 24);
    EXPECT_EQ(writes[0].index, 300);
    EXPECT_EQ(writes[1].value, 24);
    EXPECT_EQ(writes[1].index, 120);
    EXPECT_EQ(driver().rom_geometry, (std::array<uint32_t, 2>{24, 300}));
    EXPECT_EQ(driver().ram_geometry, (std::array<uint32_t, 2>{24, 120}));
    EXPECT_EQ(driver().print_lines, 192);
}

// The open still succeeds, but with a different subclass: 0xBB07 would give 3, while the shortened
// word 0xBB00 gives 1.
TEST_F(Ptw5Open, AFailedMinorReadGivesTheMajorByteAloneAsTheWord) {
    Attach(0xBB07);
    FailNth(0x50, true, 2);  // the interface reads the minor first; the driver's read fails
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().firmware_word, 0xBB00);
    EXPECT_EQ(driver().firmware_subclass, 1);
}

TEST_F(Ptw5Open, AnswersOkWhenItsRequestsFailAndKeepsTheCachesTheyWouldHaveFilled) {
    Attach(0xBA00);
    // Values the device does not hold, so a cache that was kept can be told from one that was
    // filled.
    driver().adc.Adc_gain0 = 0x11;
    driver().adc.Adc_rlevel = 0x22;
    // The open reads the block four times: for the direction, the speed, side 0 and the
    // configuration.
    FailNth(0x52, true, 1, 4);  // every parameter block read
    FailNth(0xC5, false, 1);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().adc.Adc_gain0, 0x11);
    EXPECT_EQ(driver().adc.Adc_rlevel, 0x22);
    EXPECT_EQ(driver().motor_speed, 1900);  // the speed write failed with its block read
    EXPECT_EQ(driver().use_option, (std::array<int32_t, 2>{4, 0}));
    EXPECT_EQ(g_scannerOn, 0);
}

// The driver's state is not tied to the link. Line number 100 outlives both the close and the next
// open, which never writes it, while the class is derived again.
TEST_F(Ptw5Open, TheStateSurvivesCloseAndTheNextOpenRenewsOnlyWhatItWrites) {
    OpenOn(0xBA00);
    ASSERT_EQ(VQ_SetLineNumber(100), TOLMARIX_OK);
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(driver().line_number, 100);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().line_number, 100);
    EXPECT_EQ(driver().firmware_class, 3);
}

}  // namespace
}  // namespace tolmarix
