// The RK220's resolution with the settings each firmware class takes with it, the scan motor
// speed, the print-head move speed and the single-request settings.
#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_scan_parameters.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;

class Rk220Resolution : public testing::Rk220Test {};

struct DpiCase {
    const char* name;
    uint8_t major, minor;
    int dpi;
    uint16_t hdelay, speed;
    int led;  // -1: no LED request
    uint16_t margin0, margin1;
};

// Adds the resolution because several cases share one name and differ by it.
std::ostream& operator<<(std::ostream& os, const DpiCase& c) {
    return os << c.name << " at " << c.dpi;
}

// After the open the device holds direction 1 and the LED brightness `led_before`.
std::vector<std::string> Expected(const DpiCase& c, uint8_t led_before) {
    // The speed write returns the LED just read from the device, which is why the brightness from
    // before the call is needed here and not the one of the case.
    std::vector<std::string> sent = {Out(0xB6, static_cast<uint16_t>(c.dpi)), Out(0xBD, c.hdelay),
                                     In(0x52, 16),
                                     Out(0x65, c.speed, static_cast<uint16_t>(led_before << 8 | 1))};
    // Odd-word firmware alone gets this step. For LED 210, or 0xD2, the word is 0xD201, and the
    // save comes before the margins.
    if (c.led >= 0) {
        sent.insert(sent.end(), {In(0x52, 16), Out(0x65, c.speed, static_cast<uint16_t>(c.led << 8 | 1)),
                                 Out(0x71)});
    }
    sent.push_back(Out(0xB5, c.margin0, c.margin1));
    return sent;
}

class Rk220ResolutionTable : public testing::Rk220Test,
                             public ::testing::WithParamInterface<DpiCase> {};

TEST_P(Rk220ResolutionTable, SendsTheSettingsOfTheFirmwareClass) {
    const DpiCase& c = GetParam();
    auto& fw = OpenRk220(c.major, c.minor);
    // Taken before the call, which may change it. After an open on 0xE311 it is 118, so at 158 DPI
    // the speed write carries 0x7601 and the LED write that follows carries 0xD201.
    const uint8_t led_before = fw.led_bright();
    EXPECT_EQ(VQ_SetImageDPI(static_cast<uint32_t>(c.dpi)), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Expected(c, led_before)));

    EXPECT_EQ(g_imageDpi, c.dpi);
    EXPECT_EQ(fw.state.dpi, c.dpi);
    EXPECT_EQ(fw.state.hdelay, c.hdelay);
    EXPECT_EQ(fw.motor_speed(), c.speed);
    // Classes without an LED step keep the 255 that the open wrote.
    EXPECT_EQ(fw.led_bright(), c.led >= 0 ? c.led : 255);
    EXPECT_THAT(fw.state.margin, ElementsAre(c.margin0, c.margin1));
    EXPECT_EQ(driver().adc.Scan_motor_speed, c.speed);
    EXPECT_EQ(driver().dpi_pair, (std::array<int32_t, 2>{c.margin0, c.margin1}));
    if (c.led >= 0) {
        EXPECT_EQ(driver().adc.Led_bright, c.led);
    }
}

// The line delay depends on the resolution alone: 20 at 200 and 158 DPI, 15 at 100. Word 0xE311
// differs from the other odd words at 200 DPI, with LED 118 for 255, and matches them at 158.
INSTANTIATE_TEST_SUITE_P(
    ByClass, Rk220ResolutionTable,
    ::testing::Values(
        DpiCase{"early", 0x88, 0, 200, 20, 3400, -1, 300, 300},
        DpiCase{"early", 0x8A, 0, 158, 20, 2700, -1, 300, 300},
        DpiCase{"early", 0x8C, 0, 100, 15, 1700, -1, 300, 300},
        DpiCase{"even word", 0xE2, 0x10, 200, 20, 3400, -1, 120, 230},
        DpiCase{"even word", 0xE3, 0x16, 158, 20, 2700, -1, 120, 180},
        DpiCase{"even word", 0xE2, 0x00, 100, 15, 1700, -1, 100, 150},
        DpiCase{"even word 0x8B", 0x8B, 0, 100, 15, 1700, -1, 100, 150},
        DpiCase{"odd word", 0xE2, 0x05, 200, 20, 5, 255, 160, 320},
        DpiCase{"odd word", 0xE2, 0x05, 158, 20, 6, 210, 96, 256},
        DpiCase{"odd word", 0xE3, 0x13, 100, 15, 8, 150, 32, 160},
        DpiCase{"word 0xE311", 0xE3, 0x11, 200, 20, 5, 118, 160, 320},
        DpiCase{"word 0xE311", 0xE3, 0x11, 158, 20, 6, 210, 96, 256}));

// The resolution is moved to 100 first, so that a refusal which fell back to the opening 200 would
// show. The transcript is read once after the loop and covers all four refused values.
TEST_F(Rk220Resolution, OtherResolutionsAreRefusedWithNothingSent) {
    OpenRk220();
    ASSERT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    bus.clear_transcript();
    for (const uint32_t dpi : {300u, 150u, 0u, 201u}) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OUT_OF_RANGE);
        EXPECT_EQ(g_imageDpi, 100);
    }
    EXPECT_THAT(Seen(), IsEmpty());
}

// When the resolution request itself fails, the sequence stops there. No delay, speed or margins
// follow, and the driver goes on reporting the 200 DPI of the open.
TEST_F(Rk220Resolution, ResolutionTheDeviceDidNotTakeIsReportedAndNotClaimed) {
    OpenRk220();
    FailNth(0xB6, false, 1);
    EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB6, 100)));
    uint32_t dpi = 0;
    ASSERT_EQ(VQ_GetImageDPI(&dpi), TOLMARIX_OK);
    EXPECT_EQ(dpi, 200u);
}

// Once the device has taken the resolution, a later failure no longer stops the sequence. The
// margins 96 and 256 still go out and 158 becomes the current resolution, yet the caller gets the
// error.
TEST_F(Rk220Resolution, FailedSettingAfterTheResolutionIsReportedOnceTheSequenceHasRun) {
    auto& fw = OpenRk220(0xE2, 0x05);
    FailNth(0x71, false, 1);  // the odd-word LED's save
    EXPECT_EQ(VQ_SetImageDPI(158), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().back(), Out(0xB5, 96, 256));
    EXPECT_EQ(g_imageDpi, 158);
    EXPECT_THAT(fw.state.margin, ElementsAre(96, 256));
}

TEST_F(Rk220Resolution, MotorSpeedReSendsTheDirectionAndLedTheDeviceReports) {
    auto& fw = OpenRk220();
    // Changes the LED in the device alone, while the driver's cache still holds 255. The 0x77 in
    // the request then proves that the value came from the block read and not from the cache.
    fw.state.current.adc[sim::rk220_block::kLed] = 0x77;
    EXPECT_EQ(rk220::RK220_SetMotorSpeed(70000), TOLMARIX_OK);  // its low 16 bits: 4464
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 4464, 0x7701)));
    EXPECT_EQ(driver().adc.Scan_motor_speed, 4464);
    EXPECT_EQ(fw.state.saves, 2);  // the open's only: the speed is not stored
}

TEST_F(Rk220Resolution, FailedMotorSpeedLeavesTheCachedSpeed) {
    OpenRk220();
    // The count starts here, so the block reads made by the open do not use it up. With no block
    // there is no direction or LED to send back, so the speed request is not sent.
    FailNth(0x52, true, 1);
    EXPECT_EQ(rk220::RK220_SetMotorSpeed(2700), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
    // This time the read succeeds and the write is refused. The cache follows accepted writes, so
    // it keeps the opening speed of 3400.
    FailNth(0x65, false, 1);
    EXPECT_EQ(rk220::RK220_SetMotorSpeed(2700), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().adc.Scan_motor_speed, 3400);
}

// The pair is cached as full integers whatever the device answers, while the request carries the
// low 16 bits: -1 goes out as 0xFFFF and 70000 as 4464. This differs from the motor speed, which
// is cached on success.
TEST_F(Rk220Resolution, MoveSpeedPairIsKeptEvenWhenTheDeviceRefusesIt) {
    auto& fw = OpenRk220();
    EXPECT_EQ(VQ_SetTPHMoveSpeed(5, 4), TOLMARIX_OK);
    EXPECT_THAT(fw.state.head_move_speed, ElementsAre(5, 4));
    FailNth(0x9B, false, 1);
    EXPECT_EQ(VQ_SetTPHMoveSpeed(-1, 70000), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x9B, 5, 4), Out(0x9B, 0xFFFF, 70000 & 0xFFFF)));
    EXPECT_EQ(driver().tph_move_speed, (std::array<int32_t, 2>{-1, 70000}));
}

TEST_F(Rk220Resolution, SingleRequestSettingsAnswerByTheirRequest) {
    OpenRk220();
    EXPECT_EQ(rk220::RK220_KM_SetDPI(158), TOLMARIX_OK);
    EXPECT_EQ(rk220::RK220_KM_HDelay(10), TOLMARIX_OK);
    EXPECT_EQ(rk220::RK220_KM_SetMargine(1, 2), TOLMARIX_OK);
    EXPECT_EQ(rk220::RK220_KM_RDelay(3), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB6, 158), Out(0xBD, 10), Out(0xB5, 1, 2), Out(0xBE, 3)));
    FailNth(0xBE, false, 1);
    EXPECT_EQ(rk220::RK220_KM_RDelay(3), TOLMARIX_DEVICE_ERROR);

    int dpi = 0;
    EXPECT_EQ(rk220::RK220_GetImageDPI(&dpi), TOLMARIX_OK);
    // The single request sent 158 to the device but did not update the driver's current
    // resolution, which is still the 200 of the open.
    EXPECT_EQ(dpi, 200);
}

// Bytes 0x8A and 0x8C use 0xC4, while 0x88 and 0xE2 use 0xC5. The loop ends on 0xE2, so the
// failure set up after it has to name 0xC5. A refused pair is not cached, unlike the move speed
// pair.
TEST_F(Rk220Resolution, UseOptionTakesTheOldRequestOnBytes138And140) {
    for (const uint8_t major : {0x8A, 0x8C, 0x88, 0xE2}) {
        SCOPED_TRACE(int(major));
        OpenRk220(major, 0);
        EXPECT_EQ(rk220::RK220_SetUseOption(1, 2), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(major == 0x8A || major == 0x8C ? 0xC4 : 0xC5, 1, 2)));
        EXPECT_EQ(driver().use_option, (std::array<int32_t, 2>{1, 2}));
    }
    FailNth(0xC5, false, 1);
    EXPECT_EQ(rk220::RK220_SetUseOption(7, 8), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().use_option, (std::array<int32_t, 2>{1, 2}));
}

}  // namespace
}  // namespace tolmarix
