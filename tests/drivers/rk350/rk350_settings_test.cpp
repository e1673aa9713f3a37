// The RK350's settings entries: pixel data size, line number, motor direction, LED and lamp, and
// the motor and LED fields that every setter writes back as the device reported them.
#include "drivers/rk350/rk350_fixture.h"
#include "drivers/rk350/rk350_settings.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

class Rk350Settings : public testing::Rk350Test {};

// The depth asked for, the code that goes to the device, and the depth read back, which can differ
// from the one asked for.
struct PixelCase {
    uint32_t bits;
    uint8_t code;
    uint32_t reported;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "bits", c.bits, "code", c.code, "reported", c.reported);
}

class PixelDataSize : public testing::Rk350Test,
                      public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelDataSize, SendsTheCodeOfTheDepthAndReportsItsDepthBack) {
    // The exported pixel size entries need the scanner switched on; an open alone gets them
    // refused.
    auto& scanner = OpenAndSwitchOn();
    EXPECT_EQ(VQ_SetPixelDataSize(GetParam().bits), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x63, GetParam().code)));
    EXPECT_EQ(driver().pixel_code, GetParam().code);
    EXPECT_EQ(scanner.state.pixel_size, GetParam().code);
    // 77 is no depth, so a getter that stored nothing would show.
    uint32_t bits = 77;
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_OK);
    EXPECT_EQ(bits, GetParam().reported);
}

// Only 1 and 4 have codes of their own here. The other depths go out as code 0, which reads back
// as 8, so asking for 2 or 24 reports 8.
INSTANTIATE_TEST_SUITE_P(Depths, PixelDataSize,
                         ::testing::Values(PixelCase{0, 0, 8}, PixelCase{1, 2, 1},
                                           PixelCase{2, 0, 8}, PixelCase{4, 1, 4},
                                           PixelCase{8, 0, 8}, PixelCase{24, 0, 8}));

TEST_F(Rk350Settings, PixelDataSizeEntriesRefuseWhileTheScannerIsOffAndPrintOnlyWhenLogging) {
    OpenRk350();
    uint32_t bits = 77;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(bits, 77u);
    EXPECT_THAT(Seen(), ElementsAre());

    // The refusals are the same with logging on; what changes is the text on stdout, so the
    // results are not checked again.
    driver().log = 1;
    ::testing::internal::CaptureStdout();
    VQ_SetPixelDataSize(1);
    VQ_GetPixelDataSize(&bits);
    // Compared character for character, so the driver's text and this one have to change together.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "RK350_VQ_PixelDataSize : make sure that feeder eanbled.\n"
              "RK350_VQ_GetPixelDataSize : make sure that feeder eanbled.\n");
}

// Here a failure leaves 0 in the caller's variable, unlike VQ_GetLineNumber, which leaves the old
// value when its read fails.
TEST_F(Rk350Settings, ACodeOfNoDepthOrAFailedReadAnswers4WithTheCallersValueZero) {
    auto& scanner = OpenAndSwitchOn();
    // Code 5 belongs to no depth. The read itself succeeds, so the error comes from decoding, and
    // the 5 must not become the kept code.
    scanner.state.pixel_size = 5;
    uint32_t bits = 77;
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(driver().pixel_code, 0);

    bits = 77;
    FailNth(0x56, true);
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(bits, 0u);
}

TEST_F(Rk350Settings, LineNumberUpTo10000IsSentAndKeptAndAnythingAboveIsRefused) {
    auto& scanner = OpenRk350();
    EXPECT_EQ(VQ_SetLineNumber(10000), TOLMARIX_OK);
    EXPECT_EQ(driver().line_number, 10000);
    EXPECT_EQ(scanner.state.line_number, 10000);
    bus.clear_transcript();
    // 10001 is the first value over the limit. 65536 would become 0 if cut to 16 bits before the
    // check, and the last two would be negative if compared as signed, so each could slip under
    // 10000.
    for (const uint32_t n : {10001u, 65536u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(VQ_SetLineNumber(n), TOLMARIX_OUT_OF_RANGE) << n;
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_EQ(driver().line_number, 10000);

    // 50 is a valid count, so this failure comes from the request, and the earlier 10000 must
    // stay.
    FailNth(0x62, false);
    EXPECT_EQ(VQ_SetLineNumber(50), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().line_number, 10000);
}

TEST_F(Rk350Settings, GetLineNumberReportsAndKeepsTheDevicesCount) {
    auto& scanner = OpenRk350();
    // Changed behind the driver, so 1234 has to come from the device and then be kept.
    scanner.state.line_number = 1234;
    uint32_t n = 0;
    EXPECT_EQ(VQ_GetLineNumber(&n), TOLMARIX_OK);
    EXPECT_EQ(n, 1234u);
    EXPECT_EQ(driver().line_number, 1234);
    FailNth(0x55, true);
    n = 7;
    EXPECT_EQ(VQ_GetLineNumber(&n), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(n, 7u);
}

TEST_F(Rk350Settings, MotorDirectionSendsBitZeroAndKeepsTheWholeByte) {
    auto& scanner = OpenRk350();
    // 3 has bit 0 set, so the low byte of 0xF001 is 1, while the field keeps 3. The high byte 0xF0
    // is the LED 240 read back just before, and 6 is the unchanged motor speed.
    EXPECT_EQ(VQ_SetMotorDir(3), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 20), Out(0xF4, 6, 0xF001)));
    EXPECT_EQ(driver().motor_dir, 3);
    uint32_t dir = 0;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    // The getter answers 1, the bit the device holds, and not the kept 3.
    EXPECT_EQ(dir, 1u);
    EXPECT_EQ(scanner.motor_dir(), 1);

    FailNth(0xF4, false);
    EXPECT_EQ(VQ_SetMotorDir(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().motor_dir, 3);
}

TEST_F(Rk350Settings, EachMotorAndLedSetterSendsTheOtherFieldsAsTheDeviceReportedThem) {
    auto& scanner = OpenRk350();
    // The LED and speed are set to values the driver has not sent. A setter that filled in its own
    // kept values would send 240 and not 0x77.
    scanner.rk350.tri_adc.current[sim::rk350_block::kMotorDir] = 1;
    scanner.rk350.tri_adc.current[sim::rk350_block::kLed] = 0x77;
    scanner.rk350.tri_adc.current[sim::rk350_block::kMotorSpeed] = 9;
    ASSERT_EQ(rk350::RK350_SetMotorSpeed(8, driver()), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetLedBright(0x55), TOLMARIX_OK);
    // 0xF4 carries speed, LED and direction together, so each setter reads first and changes one
    // field. The speed setter sends 8 with 0x77 and 1; the LED setter then reads that 8 back and
    // sends 0x55. Just the LED write is followed by 0x71.
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 20), Out(0xF4, 8, 0x7701), In(0xF0, 20),
                                    Out(0xF4, 8, 0x5501), Out(0x71)));
    EXPECT_EQ(driver().written_motor_speed, 8);
    EXPECT_EQ(driver().led_bright, 0x55);
    // The stored copy is apart from the current one; it has to hold the new brightness once 0x71
    // has gone out.
    EXPECT_EQ(scanner.rk350.tri_adc.stored[sim::rk350_block::kLed], 0x55);
}

TEST_F(Rk350Settings, LedBrightnessIsKeptOnlyWhenAllThreeRequestsWentThrough) {
    OpenRk350();
    // The first element names std::pair so that the type of the list can be deduced; the others
    // convert to it. The pairs are the read, the write and the closing 0x71, in the order they are
    // sent.
    for (const auto& [code, in] : {std::pair{0xF0, true}, {0xF4, false}, {0x71, false}}) {
        FailNth(static_cast<uint8_t>(code), in);
        EXPECT_EQ(VQ_SetLedBright(12), TOLMARIX_DEVICE_ERROR) << code;
        // 240 is the brightness the open left.
        EXPECT_EQ(driver().led_bright, 240);
    }
}

TEST_F(Rk350Settings, LampOnAndOffSendTheLedRequest) {
    // The lamp entries work after an open alone; unlike the pixel size entries they do not need
    // the scanner switched on.
    OpenRk350();
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    // On and off are the same request 0x83 with different values.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x83, 0x3F), Out(0x83, 0x0F)));
    FailNth(0x83, false);
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
