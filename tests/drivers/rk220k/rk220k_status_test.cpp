// The RK220K's resolution change, status words and sheet transport.
#include "drivers/rk220k/rk220k_fixture.h"
#include "drivers/rk220k/rk220k_status.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Join;
using testing::LedWrite;
using testing::Out;
using testing::Strings;

// Covers the resolution change and, further down, the status reads and sheet transport that need
// no table of cases. The opened device stands at 200 DPI with motor code 6, and the refusal tests
// rely on those values.
class Rk220kResolution : public testing::Rk220kTest {};

TEST_F(Rk220kResolution, HundredDpiSendsTheLedLevelsAgainAndItsMotorSettings) {
    auto& fw = OpenRk220k();
    // The device's save count is compared as a difference, so saves made before this point do not
    // matter.
    const int saves = fw.state.saves;
    EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    // The order is fixed: the resolution, three writes of the same levels for side 0 and three for
    // side 1, then the motor speed, which needs a block read first, the delay and the margins.
    EXPECT_THAT(Seen(), ElementsAreArray(Join({
                            {Out(0xB6, 100)},
                            LedWrite(0, 0xC0, 0xC1, 0xC2), LedWrite(0, 0xC0, 0xC1, 0xC2),
                            LedWrite(0, 0xC0, 0xC1, 0xC2), LedWrite(1, 0xD0, 0xD1, 0xD2),
                            LedWrite(1, 0xD0, 0xD1, 0xD2), LedWrite(1, 0xD0, 0xD1, 0xD2),
                            {In(0xF0, 38), Out(0xF4, 8, 1), Out(0xBD, 8), Out(0xB5, 256, 544)},
                        })));
    EXPECT_EQ(g_imageDpi, 100);
    EXPECT_EQ(state().motor_speed_code, 8);
    // One save for each of the six LED writes; the motor settings add none.
    EXPECT_EQ(fw.state.saves - saves, 6);
}

TEST_F(Rk220kResolution, LevelsSentAreTheCachedOnes) {
    auto& fw = OpenRk220k();
    // Values the device does not hold, so finding them there afterwards proves that they were sent
    // from the cache and not read back from the device.
    state().led_cache = {{{1, 2, 3}, {4, 5, 6}}};
    EXPECT_EQ(VQ_SetImageDPI(200), TOLMARIX_OK);
    EXPECT_THAT(fw.led(0, true), ElementsAre(1, 2, 3));
    EXPECT_THAT(fw.led(1, true), ElementsAre(4, 5, 6));
    // 200 DPI has its own set: delay 10, margins 736 and 960 and speed 6, against 8, 256 and 544,
    // and 8 at 100 DPI.
    EXPECT_EQ(fw.state.hdelay, 10);
    EXPECT_THAT(fw.state.margin, ElementsAre(736, 960));
    EXPECT_EQ(fw.motor_speed(), 6);
}

TEST_F(Rk220kResolution, OtherResolutionsAreRefusedWithNothingChanged) {
    OpenRk220k();
    for (int dpi : {0, 150, 300, -100}) {
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OUT_OF_RANGE) << dpi;
        EXPECT_EQ(g_imageDpi, 200);
    }
    EXPECT_THAT(Seen(), ElementsAre());
}

TEST_F(Rk220kResolution, ResolutionTheDeviceRefusedIsNotKept) {
    OpenRk220k();
    FailNth(0xB6, false, 1);
    EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_DEVICE_ERROR);
    // The resolution goes first and its refusal ends the call, so no LED level or motor setting
    // for 100 DPI reaches a device still at 200.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB6, 100)));
    EXPECT_EQ(g_imageDpi, 200);
}

// Once the device has taken the resolution, later errors are not reported and the remaining steps
// still run. The six failures use up the LED writes' block reads; the seventh read, for the motor
// speed, succeeds, so speed 8 arrives. The margins arrive too, although the delay before them was
// refused.
TEST_F(Rk220kResolution, FailuresAfterTheResolutionDoNotStopTheSettings) {
    auto& fw = OpenRk220k();
    FailRequest(0xF0, true, 6);  // every LED level's block read
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    EXPECT_EQ(g_imageDpi, 100);
    EXPECT_EQ(fw.motor_speed(), 8);
    EXPECT_THAT(fw.state.margin, ElementsAre(256, 544));
}

// The status report: device bits 0-3 inverted, 4-8, 12 and 29 copied, bit 31 for a stored
// print image; nothing else.
struct StatusCase {
    uint32_t device;
    bool stored;
    uint32_t report;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "device", c.device, "stored", c.stored, "report", c.report);
}

class Rk220kStatusReport : public testing::Rk220kTest,
                           public ::testing::WithParamInterface<StatusCase> {};

TEST_P(Rk220kStatusReport, ReportCarriesTheColourModelsBits) {
    const StatusCase& c = GetParam();
    auto& fw = OpenRk220k();
    fw.state.status = c.device;
    state().image_stored = c.stored ? 1 : 0;
    // A value with many bits set, so a report merged into the caller's word instead of replacing
    // it would not match.
    uint32_t report = 0xDEADBEEF;
    EXPECT_EQ(VQ_GetStatus(&report), TOLMARIX_OK);
    EXPECT_EQ(report, c.report);
    EXPECT_THAT(Seen(), ElementsAre(In(0x51, 4)));
}

// For 0x1F7 the low four bits, 7, turn into 8 and bits 4 to 8 are copied as 0x1F0, giving 0x1F8.
// With all bits set the low four become 0 and 0x1F0, 0x1000 and 0x20000000 remain; a stored image
// adds 0x80000000.
INSTANTIATE_TEST_SUITE_P(
    Words, Rk220kStatusReport,
    ::testing::Values(StatusCase{0, false, 0xF}, StatusCase{0, true, 0x8000000F},
                      StatusCase{0xF, false, 0}, StatusCase{0x1F7, false, 0x1F8},
                      StatusCase{0xFFFFFFFF, false, 0x200011F0},
                      StatusCase{0xFFFFFFFF, true, 0xA00011F0},
                      // bits 13 and 15-19 are the RK220's, not reported here
                      StatusCase{0xFA00F, false, 0}, StatusCase{0x20001000, false, 0x2000100F}));

TEST_F(Rk220kResolution, FailedStatusReadLeavesTheCallersValue) {
    OpenRk220k();
    FailNth(0x51, true, 1);
    uint32_t report = 0x1234;
    EXPECT_EQ(VQ_GetStatus(&report), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(report, 0x1234u);
}

// The paper test counts report bits 0-2 and 4-8 (device flags 0-2 clear, or a sensor) and
// ignores bit 3.
TEST_F(Rk220kResolution, PaperTestAndBit3ReadTheReport) {
    auto& fw = OpenRk220k();
    // Device 0x7 reports 0x8, which is bit 3 alone and so no paper; 0xE reports 0x1, which is
    // paper; 0x10F reports 0x100, a sensor bit, which is paper as well.
    struct Case {
        uint32_t device;
        uint32_t present;
        int bit3;
    } const cases[] = {{0xF, 0, 0}, {0x7, 0, 1}, {0xE, 1, 0}, {0x0, 1, 1}, {0x10F, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        fw.state.status = c.device;
        uint32_t present = 7;
        EXPECT_EQ(rk220k::RK220K_IsPaper(&present), TOLMARIX_OK);
        EXPECT_EQ(present, c.present);
        EXPECT_EQ(rk220k::RK220K_ReportedStatusBit3(), c.bit3);
    }
}

TEST_F(Rk220kResolution, StatusThatCannotBeReadCountsAsNoSheet) {
    auto& fw = OpenRk220k();
    fw.state.status = 0;  // a sheet, were it read
    // Two failures, one for each of the calls below, as both read the status anew.
    FailRequest(0x51, true, 2);
    uint32_t present = 1;
    EXPECT_EQ(rk220k::RK220K_IsPaper(&present), TOLMARIX_DEVICE_ERROR);
    // The paper test writes 0 even when it fails, whereas VQ_GetStatus leaves the caller's value
    // alone.
    EXPECT_EQ(present, 0u);
    EXPECT_EQ(rk220k::RK220K_ReportedStatusBit3(), 0);
}

// The two words come from different requests, 0x51 and 0x4F, and are masked differently: the
// sensors keep bits 4 to 8, the scan end keeps bits 12 and 28 to 30. With every device bit set,
// the results are the masks themselves.
TEST_F(Rk220kResolution, SensorAndScanEndWordsKeepTheirOwnBits) {
    auto& fw = OpenRk220k();
    fw.state.status = 0xFFFFFFFF;
    fw.state.scan_status = 0xFFFFFFFF;
    uint32_t sensors = 0, end = 0;
    EXPECT_EQ(rk220k::RK220K_ReadPaperSensors(&sensors), TOLMARIX_OK);
    EXPECT_EQ(rk220k::RK220K_ReadScanEndStatus(&end), TOLMARIX_OK);
    EXPECT_EQ(sensors, 0x1F0u);
    EXPECT_EQ(end, 0x70001000u);
    EXPECT_THAT(Seen(), ElementsAre(In(0x51, 4), In(0x4F, 4)));

    FailNth(0x4F, true, 1);
    end = 5;
    EXPECT_EQ(rk220k::RK220K_ReadScanEndStatus(&end), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(end, 5u);
}

// Eject speed by the scan motor speed code; the fast variant is 1.5 times it, truncated.
struct EjectSpeedCase {
    uint16_t code;
    // 89 times 1.5 is 133.5 and is sent as 133.
    uint16_t plain, fast;
};

void PrintTo(const EjectSpeedCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "code", c.code, "plain", c.plain, "fast", c.fast);
}

class Rk220kEjectSpeed : public testing::Rk220kTest,
                         public ::testing::WithParamInterface<EjectSpeedCase> {};

TEST_P(Rk220kEjectSpeed, EjectAndRejectSetTheSpeedOfTheMotorCodeFirst) {
    const EjectSpeedCase& c = GetParam();
    auto& fw = OpenRk220k();
    state().motor_speed_code = c.code;
    // The low byte of 300 (0x12C) is 0x2C, or 44. The byte before it tells the two calls apart: 0
    // ejects, 1 rejects. The speed is sent again before the second sheet request, although it has
    // not changed.
    EXPECT_EQ(VQ_Eject(300), TOLMARIX_OK);
    EXPECT_EQ(VQ_Reject(7), TOLMARIX_OK);
    EXPECT_EQ(rk220k::RK220K_SetEjectSpeed(rk220k::kEjectSpeedFast), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, c.plain), Out(0x72, 0, 44),  // 300 in one byte
                                    Out(0xBE, c.plain), Out(0x72, 1, 7), Out(0xBE, c.fast)));
    // Eject and reject both count as sheet movements; setting the speed alone moves nothing.
    ASSERT_EQ(fw.state.ejects.size(), 2u);
}

// Codes 1 to 10 have speeds of their own, with 1 and 2 sharing 64. Code 0 and codes from 11 up
// fall back to 63, which 11 and 0xFFFF check at both ends.
INSTANTIATE_TEST_SUITE_P(
    Codes, Rk220kEjectSpeed,
    ::testing::Values(EjectSpeedCase{0, 63, 94}, EjectSpeedCase{1, 64, 96},
                      EjectSpeedCase{2, 64, 96}, EjectSpeedCase{3, 89, 133},
                      EjectSpeedCase{4, 134, 201}, EjectSpeedCase{5, 148, 222},
                      EjectSpeedCase{6, 167, 250}, EjectSpeedCase{7, 172, 258},
                      EjectSpeedCase{8, 187, 280}, EjectSpeedCase{9, 202, 303},
                      EjectSpeedCase{10, 218, 327}, EjectSpeedCase{11, 63, 94},
                      EjectSpeedCase{0xFFFF, 63, 94}));

TEST_F(Rk220kResolution, SheetRequestsNeedTheScannerOnAndTheMotorStill) {
    OpenRk220k();
    g_motorRunning = 1;
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_Reject(0), TOLMARIX_MOTOR_RUNNING);
    // Cleared so that the refusals below can only come from the scanner being off.
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_Reject(0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(rk220k::RK220K_ScanPaperEject(), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), ElementsAre());
}

TEST_F(Rk220kResolution, SheetStaysWhenTheEjectSpeedIsRefused) {
    auto& fw = OpenRk220k();
    FailNth(0xBE, false, 1);
    EXPECT_EQ(VQ_Eject(1), TOLMARIX_DEVICE_ERROR);
    // 167 is the plain speed of motor code 6. The speed has to be accepted before the sheet is
    // moved, so 0x72 is not sent.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 167)));
    EXPECT_TRUE(fw.state.ejects.empty());
}

TEST_F(Rk220kResolution, ScanPaperEjectFollowsTheDevicesMotorDirection) {
    auto& fw = OpenRk220k();
    for (uint8_t dir : {1, 0}) {
        SCOPED_TRACE(dir);
        // The direction is set on the device alone, and the call learns it from the block it reads
        // with 0xF0.
        fw.set_motor(6, dir);
        bus.clear_transcript();
        EXPECT_EQ(rk220k::RK220K_ScanPaperEject(), TOLMARIX_OK);
        // The fast speed, 250, goes out before the block is read; the plain 167 follows from the
        // ordinary eject or reject. Direction 1 ejects (0) and direction 0 rejects (1).
        EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 250), In(0xF0, 38), Out(0xBE, 167),
                                        Out(0x72, dir == 1 ? 0 : 1, 0)));
    }
}

}  // namespace
}  // namespace tolmarix
