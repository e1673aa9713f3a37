// VQ_SetImageDPI on an RK350: the settings each firmware group's table brings with a resolution,
// the use option's margins, and the refusals and failures.
#include "drivers/rk350/rk350_fixture.h"
#include "drivers/rk350/rk350_settings.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Strings;

// One row: the firmware word, resolution and use option going in, and the settings that must come
// out. The single threshold is expected in both threshold fields.
struct DpiCase {
    uint16_t word;
    uint32_t dpi;
    bool use_option;
    uint8_t led, threshold;
    uint16_t speed, hdelay, m1, m2;
};

// The stream goes back to decimal after the word; otherwise 300 would print as 12c.
std::ostream& operator<<(std::ostream& os, const DpiCase& c) {
    return os << std::hex << c.word << std::dec << " at " << c.dpi
              << (c.use_option ? " with use option" : "");
}

// The open leaves the device at LED 240, direction 1, rlevel 0x40, ADC speed 1.
Strings ResolutionRequests(const DpiCase& c) {
    // The shift binds tighter than the or, so LED 240 gives 0xF001: brightness in the high byte,
    // direction 1 in the low byte.
    const auto led = static_cast<uint16_t>(c.led << 8 | 1);
    const auto thresholds = static_cast<uint16_t>(c.threshold << 8 | c.threshold);
    // The first 0xF0 read supplies the rlevel and ADC speed sent with 0xF3; the other two each
    // precede a 0xF4 write. The LED write still carries motor speed 6 from the open, and the last
    // 0xF4 brings the row's own speed. 0x71 follows the LED and the thresholds but not the motor
    // speed.
    return {Out(0xB6, static_cast<uint16_t>(c.dpi)), In(0xF0, 20),
            In(0xF0, 20), Out(0xF4, 6, led), Out(0x71),
            Out(0xF3, 0x4001, thresholds), Out(0x71),
            In(0xF0, 20), Out(0xF4, c.speed, led),
            Out(0xBD, c.hdelay), Out(0xB5, c.m1, c.m2)};
}

// The words sit on and near the borders between groups. For 0xF102 at 100 dpi the use option
// leaves the margins 0xF000 has without it, while 0xF112 at 300 dpi with the option has 12 and 448
// against 5 and 512 for 0xF001 without. In these rows 0xF113 runs at motor speed 6 even at 100 and
// 200 dpi, where the other words have 8.
const DpiCase kDpiCases[] = {
    {0xF000, 100, false, 100, 240, 8, 10, 192, 224},
    {0xF000, 200, false, 180, 220, 8, 10, 320, 320},
    {0xF102, 300, false, 240, 220, 6, 10, 512, 416},
    {0xF102, 100, true, 100, 240, 8, 10, 192, 224},
    {0xF001, 300, false, 240, 220, 6, 15, 5, 512},
    {0xF103, 100, false, 100, 240, 8, 14, 0, 256},
    {0xF112, 200, false, 180, 220, 8, 14, 1, 320},
    {0xF001, 100, true, 100, 240, 8, 14, 1, 100},
    {0xF103, 200, true, 180, 220, 8, 14, 8, 256},
    {0xF112, 300, true, 240, 220, 6, 15, 12, 448},
    {0xF113, 100, false, 180, 220, 6, 15, 0, 256},
    {0xF113, 200, true, 180, 220, 6, 15, 1, 320},
    {0xF1FF, 300, false, 240, 220, 6, 15, 5, 512},
};

class Rk350Resolution : public testing::Rk350Test,
                        public ::testing::WithParamInterface<DpiCase> {};

TEST_P(Rk350Resolution, SendsTheRowOfTheFirmwareGroupAndKeepsItsMotorSpeedCode) {
    const DpiCase& c = GetParam();
    OpenRk350(c.word);
    if (c.use_option) {
        ASSERT_EQ(rk350::RK350_SetUseOption(1, 0, rk350::kRk350Variant, driver()), TOLMARIX_OK);
        // Keeps whatever the option sent out of the comparison with the resolution's own requests.
        bus.clear_transcript();
    }
    EXPECT_EQ(VQ_SetImageDPI(c.dpi), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(ResolutionRequests(c)));
    EXPECT_EQ(g_imageDpi, static_cast<int>(c.dpi));
    // The code and the written speed are separate fields. They agree here because the 0xF4 write
    // succeeded; the failure test below shows them apart.
    EXPECT_EQ(driver().motor_speed_code, c.speed);
    EXPECT_EQ(driver().written_motor_speed, c.speed);
    EXPECT_EQ(driver().led_bright, c.led);
    EXPECT_EQ(driver().adc_config, (rk350::AdcConfig{0x40, 1, c.threshold, c.threshold}));
    EXPECT_EQ(scanner().state.dpi, c.dpi);
}

INSTANTIATE_TEST_SUITE_P(Groups, Rk350Resolution, ::testing::ValuesIn(kDpiCases));

class Rk350ResolutionFailures : public testing::Rk350Test {};

TEST_F(Rk350ResolutionFailures, AnotherResolutionAnswers8WithNothingSent) {
    OpenRk350();
    // Zero, values between and above the supported ones, and the largest unsigned value, which
    // would be -1 if taken as signed.
    for (const uint32_t dpi : {0u, 150u, 158u, 600u, 0xFFFFFFFFu}) {
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OUT_OF_RANGE) << dpi;
    }
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_EQ(g_imageDpi, 300);
}

TEST_F(Rk350ResolutionFailures, ARefusedResolutionRequestAnswers4AndKeepsTheResolution) {
    OpenRk350();
    FailNth(0xB6, false);
    EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_DEVICE_ERROR);
    // The resolution request comes first and its failure ends the call, so no setting of the 100
    // dpi row reaches the device.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB6, 100)));
    EXPECT_EQ(g_imageDpi, 300);
    uint32_t dpi = 0;
    ASSERT_EQ(VQ_GetImageDPI(&dpi), TOLMARIX_OK);
    EXPECT_EQ(dpi, 300u);
}

TEST_F(Rk350ResolutionFailures, AFailedConfigurationReadSendsTheKeptRlevelAndSpeed) {
    OpenRk350(0xF000);
    // Values the device does not hold, so the request shows its source: 0x11 and 0x22 go out as
    // 0x1122, where a good read would have given 0x4001.
    driver().adc_config = {0x11, 0x22, 0, 0};
    // Fails just the first 0xF0 read; the reads ahead of the LED and motor speed writes still
    // work.
    FailNth(0xF0, true, 1);
    EXPECT_EQ(VQ_SetImageDPI(200), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0xF3, false),
                ElementsAre(::testing::Field(&sim::Request::value, 0x1122)));
}

TEST_F(Rk350ResolutionFailures, LaterStepsThatFailLeaveTheirValuesWhileTheSpeedCodeMoves) {
    OpenRk350(0xF000);
    FailNth(0xF4, false, 1);  // the LED
    FailNth(0xF3, false, 1);  // the thresholds
    FailNth(0xF4, false, 2);  // the motor speed, the second from now
    // Once the resolution request has gone through, failures of the later steps do not change the
    // result.
    EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    // The row for 100 dpi asks for LED 100 and threshold 240. Both requests failed, so the 240 and
    // 220 from the open remain.
    EXPECT_EQ(driver().led_bright, 240);
    EXPECT_EQ(driver().adc_config.threshold0, 220);
    // The code takes the row's 8 although the write failed, while the written speed stays at the 6
    // the device last took.
    EXPECT_EQ(driver().motor_speed_code, 8u);
    EXPECT_EQ(driver().written_motor_speed, 6);
    // The margins are the last step, so 192 shows that the sequence ran to its end past three
    // failures.
    EXPECT_EQ(scanner().state.margin[0], 192);
}

}  // namespace
}  // namespace tolmarix
