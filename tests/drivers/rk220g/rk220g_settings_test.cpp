// The RK220G's settings: the resolution with the row its cached motor speed selects, the motor
// speed export, the scan position sensor, and the family's entries over the RK220G's own state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "core/connection_state.h"
#include "drivers/rk220g/rk220g_settings.h"
#include "drivers/rk220g/rk220g_status.h"
#include "support/print_fields.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

// Checks what the RK220G's settings send, what the simulated scanner ends up holding and what the
// driver caches. The motor speed ties them together: setting it only sends and caches it, and a
// later resolution call uses the cached value to pick line delay, LED and margins. Tests therefore
// set the speed first and the resolution second. Others confirm that failures leave caches and
// outputs untouched, and that the RK220's separate state does not change along with the RK220G's.
class Rk220gSettings : public testing::Rk220gTest {};

TEST_F(Rk220gSettings, Speed3Then158DpiSendsTheLineDelaySpeedLedAndMargins) {
    OpenRk220g(0x17);
    ASSERT_EQ(VQ_SetMotorSpeed(3), TOLMARIX_OK);
    bus.clear_transcript();
    ASSERT_EQ(VQ_SetImageDPI(158), TOLMARIX_OK);
    // Request 0x65 carries speed and LED together, so each change first reads the block with 0x52
    // to keep the other value. The speed write still has the LED at 0xFF; the LED write then
    // changes it to 0x68, which is 104. Only the LED change is followed by the store, 0x71.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB6, 158), Out(0xBD, 20), In(0x52, 16),
                                    Out(0x65, 3, 0xFF01), In(0x52, 16), Out(0x65, 3, 0x6801),
                                    Out(0x71), Out(0xB5, 0, 256)));
    EXPECT_EQ(g_imageDpi, 158);
    EXPECT_EQ(state().adc.Led_bright, 104);
}

// The row a cached speed of 1 to 10 selects at each resolution.
struct Row {
    int speed;
    int dpi;
    uint8_t led;
    uint16_t margin;  // the second of the pair; the first is always 0
    uint16_t line_delay;
};

void PrintTo(const Row& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "speed", c.speed, "dpi", c.dpi, "led", c.led,
                                   "margin", c.margin, "line_delay", c.line_delay);
}

class Rk220gRows : public Rk220gSettings, public ::testing::WithParamInterface<Row> {};

// The speed has to be cached before the resolution is set, since that call does the lookup. The
// results are read from the simulated scanner, so this test does not depend on the order of the
// requests.
TEST_P(Rk220gRows, TheCachedSpeedSelectsTheLedAndMarginsOfTheResolution) {
    const Row row = GetParam();
    auto& scanner = OpenRk220g(0x18);
    ASSERT_EQ(VQ_SetMotorSpeed(static_cast<uint32_t>(row.speed)), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetImageDPI(row.dpi), TOLMARIX_OK);
    EXPECT_EQ(scanner.led_bright(), row.led);
    EXPECT_EQ(scanner.motor_speed(), row.speed);
    EXPECT_EQ(scanner.state.margin[0], 0);
    EXPECT_EQ(scanner.state.margin[1], row.margin);
    EXPECT_EQ(scanner.state.hdelay, row.line_delay);
}

// The rows follow no simple formula. At 100 dpi the LED rises to 180 at speed 7, falls to 160 at 8
// and 9, then jumps to 255 at 10. At 158 dpi speed 1 has margin 384 where speeds 2 and 10 have
// 256. The line delay depends on the resolution alone: 15 at 100 dpi, otherwise 20.
INSTANTIATE_TEST_SUITE_P(
    Table, Rk220gRows,
    ::testing::Values(Row{1, 200, 88, 320, 20}, Row{5, 200, 216, 320, 20},
                      Row{6, 200, 255, 320, 20}, Row{1, 158, 72, 384, 20},
                      Row{2, 158, 80, 256, 20}, Row{10, 158, 255, 256, 20},
                      Row{1, 100, 52, 160, 15}, Row{4, 100, 128, 160, 15},
                      Row{6, 100, 160, 160, 15}, Row{7, 100, 180, 160, 15},
                      Row{8, 100, 160, 160, 15}, Row{9, 100, 160, 160, 15},
                      Row{10, 100, 255, 160, 15}));

TEST_F(Rk220gSettings, ASpeedOutsideOneToTenSendsOnlyTheResolutionAndTheMarginsAsTheyStand) {
    OpenRk220g(0x17);
    ASSERT_EQ(VQ_SetMotorSpeed(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetImageDPI(158), TOLMARIX_OK);  // margins 0 and 384 from the row
    // 70000 is cached as 4464, still outside the table. With no row to apply, the second margin
    // stays at the 384 left by the 158 dpi row, and neither line delay, speed nor LED is sent.
    for (uint32_t speed : {11u, 70000u}) {
        ASSERT_EQ(VQ_SetMotorSpeed(speed), TOLMARIX_OK);
        bus.clear_transcript();
        EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(0xB6, 100), Out(0xB5, 0, 384))) << speed;
    }
}

TEST_F(Rk220gSettings, TheMotorSpeedSendsAndCachesItsLow16BitsWithoutStoringThem) {
    auto& scanner = OpenRk220g(0x17);
    // The open stores settings itself, so the count is taken after it and compared, not expected
    // to be zero.
    const int saves = scanner.state.saves;
    ASSERT_EQ(VQ_SetMotorSpeed(70000), TOLMARIX_OK);
    // 70000 minus 65536 is 4464. No 0x71 follows, so the speed is not stored in the device.
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 4464, 0xFF01)));
    EXPECT_EQ(state().adc.Scan_motor_speed, 4464);
    EXPECT_EQ(scanner.state.saves, saves);
}

TEST_F(Rk220gSettings, AMotorSpeedTheDeviceDidNotTakeAnswers4AndLeavesTheCache) {
    OpenRk220g(0x17);
    for (uint8_t code : {0x52, 0x65}) {
        // 0x52 is the read of the block and 0x65 the write, so the comparison also gives the
        // direction of the request to fail. Whichever step fails, the cache must keep the 3400
        // from the open.
        FailNth(code, code == 0x52, 1);
        EXPECT_EQ(VQ_SetMotorSpeed(5), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(state().adc.Scan_motor_speed, 3400);
    }
}

TEST_F(Rk220gSettings, AResolutionOtherThan200_158Or100Answers8WithNothingSent) {
    OpenRk220g(0x17);
    for (int dpi : {300, 150, 0}) {
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OUT_OF_RANGE);
        EXPECT_TRUE(Seen().empty());
        // The 200 is what the open set. A refused value must not replace it, not even 150, which
        // lies between two accepted ones.
        EXPECT_EQ(g_imageDpi, 200);
    }
}

TEST_F(Rk220gSettings, TheScanPositionSensorIsBit3OfTheStatusWord) {
    auto& scanner = OpenRk220g(0x17);
    int flag = 7;
    // Bit 3 alone must give 1, not the raw 8. The later 0x7 sets the three bits below it and must
    // give 0.
    scanner.state.status = 0x8;
    ASSERT_EQ(rk220g::RK220G_ReadScanPositionSensor(&flag), TOLMARIX_OK);
    EXPECT_EQ(flag, 1);
    scanner.state.status = 0x7;
    ASSERT_EQ(rk220g::RK220G_ReadScanPositionSensor(&flag), TOLMARIX_OK);
    EXPECT_EQ(flag, 0);
    // The 7 is a value the call never produces, so finding it afterwards proves that a failed
    // status read writes nothing.
    flag = 7;
    FailNth(0x51, true, 1);
    EXPECT_EQ(rk220g::RK220G_ReadScanPositionSensor(&flag), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(flag, 7);
}

TEST_F(Rk220gSettings, TheParameterBlockGroupsGoToTheRk220gCacheAlone) {
    auto& scanner = OpenRk220g(0x17);
    ASSERT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcParam1(5, 6, 7, 8), TOLMARIX_OK);
    EXPECT_EQ(state().adc.Adc_gain0, 1);
    EXPECT_EQ(state().adc.Adc_contrast1, 8);
    // Both drivers have a cache of the same type. A family routine handed the wrong state would
    // still send the right request, and only this check would notice.
    EXPECT_EQ(rk220::g_rk220.adc.Adc_gain0, 0);
    EXPECT_EQ(scanner.group(sim::rk220_block::kSide0), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    uint8_t r = 0, s = 0, t0 = 0, t1 = 0;
    // Changed in the device behind the driver's back, so the 110 in the cache can only have come
    // from the read, which refreshes the cache as well as the caller's outputs.
    scanner.set_group(sim::rk220_block::kConfig, {9, 1, 100, 110});
    ASSERT_EQ(VQ_GetAdcConfig(&r, &s, &t0, &t1), TOLMARIX_OK);
    EXPECT_EQ(state().adc.Adc_threshold1, 110);
    EXPECT_EQ(rk220::g_rk220.adc.Adc_threshold1, 0);
}

TEST_F(Rk220gSettings, StatusLedSheetAndPrintHeadSpeedReachTheDeviceForModel5) {
    auto& scanner = OpenRk220g(0x17);
    scanner.state.status = 0x1F0 | 0x5;
    uint32_t status = 0;
    ASSERT_EQ(VQ_GetStatus(&status), TOLMARIX_OK);
    // The low four bits change from 0x5 to 0xA on the way to the caller, while the bits above
    // them, 0x1F0, pass through as they are.
    EXPECT_EQ(status, 0x1F0u | 0xA);
    ASSERT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(scanner.state.led, 0x3F);
    ASSERT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_EQ(scanner.state.led, 0x0F);
    // The open leaves the scanner off, so this eject is refused. It must not be recorded either:
    // the count of 2 further down covers only the eject and the reject made after switching on.
    EXPECT_EQ(VQ_Eject(1), TOLMARIX_SCANNER_OFF);
    ScannerOn();
    ASSERT_EQ(VQ_Eject(3), TOLMARIX_OK);
    ASSERT_EQ(VQ_Reject(4), TOLMARIX_OK);
    ASSERT_EQ(scanner.state.ejects.size(), 2u);
    ASSERT_EQ(VQ_SetTPHMoveSpeed(5, 6), TOLMARIX_OK);
    EXPECT_EQ(scanner.state.head_move_speed, (std::array<uint16_t, 2>{5, 6}));
    EXPECT_EQ(state().tph_move_speed, (std::array<int32_t, 2>{5, 6}));
    EXPECT_EQ(rk220::g_rk220.tph_move_speed, (std::array<int32_t, 2>{3, 2}));
}

// Unlike the RK220's, whatever the version byte the driver holds (0 before its first open).
TEST_F(Rk220gSettings, TheFactorySettingAlwaysSendsBothRequestsAndAnswersTheStores) {
    OpenRk220g(0x17);
    // Overwrites the 0xE3 the open found, to show that neither request depends on the version
    // byte.
    state().fw_version = 0;
    ASSERT_EQ(rk220g::RK220G_KM_FactorySetting(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x75), Out(0x71)));
    bus.clear_transcript();
    FailNth(0x75, false, 1);
    EXPECT_EQ(rk220g::RK220G_KM_FactorySetting(), TOLMARIX_OK) << "0x75's answer is not used";
    // The fault on 0x75 was used up by the call before, so here only the store fails, and its
    // answer is the one returned.
    FailNth(0x71, false, 1);
    EXPECT_EQ(rk220g::RK220G_KM_FactorySetting(), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220gSettings, TheLibraryVersionTextIsTheRk220gs) {
    OpenRk220g(0x17);
    EXPECT_STREQ(VQ_GetLibVer(), "Tolmarix_RK220.G.0");
}

}  // namespace
}  // namespace tolmarix
