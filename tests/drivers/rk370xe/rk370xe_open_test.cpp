// VQ_DeviceOpen on an RK370XE: what the device receives on each firmware of the range, and what
// the open leaves in the driver's own state.
#include "tests/drivers/rk370xe/rk370xe_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using testing::In;
using testing::kIdentification;
using testing::Join;
using testing::Out;
using testing::Pause;
using testing::Strings;

// The factory block holds rlevel 0x40, ADC speed 1 and LED 255; the scanner's stored motor speed
// is set to 9 so that each write shows which speed it carries.
const Strings kOpenSequence = {
    Out(0xC3), Pause(1000), In(0x53, 1), In(0x50, 1), Out(0x74, 1), Out(0x70),
    // motor direction 1
    In(0xF0, 20), Out(0xF4, 9, 0xFF01),
    // 300 DPI: LED 240, thresholds 220, motor speed 6, HDelay 40, margins (10, 416)
    Out(0xB6, 300), In(0xF0, 20), In(0xF0, 20), Out(0xF4, 9, 0xF001), Out(0x71),
    Out(0xF3, 0x4001, 0xDCDC), Out(0x71), In(0xF0, 20), Out(0xF4, 6, 0xF001), Out(0xBD, 40),
    Out(0xB5, 10, 416),
    // the kept LED brightness, motor speed 6, head move speeds (2, 3)
    In(0xF0, 20), Out(0xF4, 6, 0xF001), Out(0x71), In(0xF0, 20), Out(0xF4, 6, 0xF001),
    Out(0x9B, 2, 3),
    // print-image geometry read and written back
    In(0x5B, 8), Out(0x96, 0x8000 | 216, 100), Out(0x96, 216, 384),
    // the ADC caches, then scanner off
    In(0xF0, 20), In(0xF0, 20), In(0xF0, 20), In(0xF0, 20), Out(0x82), Out(0x83, 0x0F)};

class Rk370xeOpenSequence : public testing::Rk370xeTest,
                            public ::testing::WithParamInterface<uint16_t> {};

TEST_P(Rk370xeOpenSequence, EveryFirmwareOfTheRangeReceivesTheSameSettings) {
    auto& scanner = Attach(GetParam());
    scanner.rk350.tri_adc.stored[sim::rk350_block::kMotorSpeed] = 9;  // restored by 0x70
    scanner.state.print_geometry = {216, 100, 216, 384};
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(g_modelCode, 3);
    EXPECT_THAT(Seen(), ElementsAreArray(Join({kIdentification, kOpenSequence})));

    EXPECT_EQ(rk370().version_word, GetParam());
    EXPECT_EQ(rk370().written_motor_speed, 6);
    EXPECT_EQ(rk370().led_bright, 240);
    EXPECT_EQ(rk370().motor_dir, 1);
    EXPECT_EQ(rk370().head_move_speed, (std::array<int32_t, 2>{2, 3}));
    EXPECT_EQ(rk370().image_stored, 1);
    EXPECT_EQ(rk370().print_geometry, (rk350::PrintImageGeometry{216, 100, 216, 384}));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(scanner.motor_speed(), 6);
    EXPECT_EQ(scanner.state.hdelay, 40);
}

INSTANTIATE_TEST_SUITE_P(VersionWords, Rk370xeOpenSequence,
                         ::testing::Values(0xF200, 0xF2FF, 0xF300, 0xF3FF));

class Rk370xeOpen : public testing::Rk370xeTest {};

TEST_F(Rk370xeOpen, FillsItsOwnCachesAndLeavesTheRk350StateAlone) {
    auto& scanner = Attach(kWord);
    scanner.set_group(0, {1, 2, 3, 4});
    scanner.set_group(8, {5, 6, 7, 8});
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(rk370().adc[0], (AdcGroup{1, 2, 3, 4}));
    EXPECT_EQ(rk370().adc[2], (AdcGroup{5, 6, 7, 8}));
    EXPECT_EQ(rk370().adc_config, (rk350::AdcConfig{0x40, 0x01, 220, 220}));
    // The RK350's state keeps its load-time values.
    EXPECT_EQ(driver().version_word, 0);
    EXPECT_EQ(driver().adc[0], rk350::kDefaultAdcSet);
    EXPECT_EQ(driver().led_bright, 255);
}

TEST_F(Rk370xeOpen, AnRk350OpenedEarlierDoesNotChangeWhatTheRk370xeKeeps) {
    OpenAndSwitchOn(0xF113);
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);

    OpenAndSwitchOn(kWord);
    EXPECT_EQ(rk370().line_number, 9999);
    EXPECT_EQ(rk370().pixel_code, 0);
    EXPECT_EQ(driver().line_number, 500);
    EXPECT_EQ(driver().pixel_code, 1);
}

TEST_F(Rk370xeOpen, VersionTextNamesTheDriver) {
    OpenRk350(kWord);
    EXPECT_STREQ(VQ_GetLibVer(), "Tolmarix_RK370XE.A.4");
}

}  // namespace
}  // namespace tolmarix
