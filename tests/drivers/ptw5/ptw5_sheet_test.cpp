// PTW5 sheet handling: eject and reject, the hold flag and its delay, VQ_ScanPaperEject.
#include "drivers/ptw5/ptw5_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Sleep;
using Strings = std::vector<std::string>;

// The scanner is on at the start because eject and reject refuse to run otherwise.
class Ptw5Sheet : public testing::Ptw5Test {
protected:
    void SetUp() override { OpenOn(0xBA00); }
};

// Both use the same request and differ only in its value: 0 ejects and 1 rejects. The caller's
// argument 5 does not appear in what is sent.
TEST_F(Ptw5Sheet, EjectAndRejectNeedTheScannerOnAndSendRequest72) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(5), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_Reject(5), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(Sent().empty());

    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_Eject(5), TOLMARIX_OK);
    EXPECT_EQ(VQ_Reject(5), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x72, 0, 0), Out(0x72, 1, 0)));
}

// A failed stop does not hold back the eject, and its error is not passed on to the caller.
TEST_F(Ptw5Sheet, AnEjectStopsARunningMotorFirst) {
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    FailNth(0x82, false, 1);  // the stop fails, the flag is cleared all the same
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x82), Out(0x72, 0, 0)));
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(Ptw5Sheet, AFailedEjectAnswersDeviceError) {
    FailNth(0x72, false, 1);
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Ptw5Sheet, TheHoldDelayFollowsTheMotorSpeed) {
    // The index is the motor speed. Speed 6, which the open sets, gives 8, and the two ends of the
    // table, 0 and 11, both give 10.
    const uint32_t delay_by_speed[] = {10, 18, 18, 15, 10, 10, 8, 7, 7, 7, 6, 10};
    for (uint16_t speed = 0; speed <= 11; ++speed) {
        SCOPED_TRACE(speed);
        // Set straight in the driver's state: the delay is chosen from this cached speed, and
        // nothing has to be sent to the motor.
        driver().motor_speed = speed;
        ASSERT_EQ(VQ_SetUseHold(2), TOLMARIX_OK);  // any value but 0 switches it on
        EXPECT_EQ(device().hdelay, delay_by_speed[speed]);
        EXPECT_EQ(g_useHold, 1);
        uint32_t hold = 0;
        ASSERT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
        EXPECT_EQ(hold, 1u);
    }
    ASSERT_EQ(VQ_SetUseHold(0), TOLMARIX_OK);
    EXPECT_EQ(device().hdelay, 0);
    EXPECT_EQ(driver().hdelay, 0);
    EXPECT_EQ(g_useHold, 0);
}

// The flag is set even though the request fails, so afterwards it can say 1 while the cached delay
// is still the old one.
TEST_F(Ptw5Sheet, TheHoldFlagChangesAlsoWhenTheDelayIsRefused) {
    const int32_t kept = driver().hdelay;
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_SetUseHold(1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_useHold, 1);
    EXPECT_EQ(driver().hdelay, kept);
}

// Arguments for one VQ_ScanPaperEject call and all it must do, pauses included. Direction 1 ejects
// and 0 rejects.
struct PaperEjectCase {
    const char* name;
    uint32_t first, direction, speed;
    int result;
    uint8_t index;  // the scan-start index afterwards (it was 0)
    Strings sent;
};

std::ostream& operator<<(std::ostream& os, const PaperEjectCase& c) { return os << c.name; }

// The device block holds motor speed 6, direction 1 and LED 180 after the open.
const Strings kSpeed3 = {In(0x52, 16), Out(0x65, 3, 0xB401)};
// Equal to kDirection1 because the block already holds speed 6 and direction 1. The two names say
// which step sends the requests: this one restores the speed after a slower eject.
const Strings kSpeed6 = {In(0x52, 16), Out(0x65, 6, 0xB401)};
const Strings kDirection1 = {In(0x52, 16), Out(0x65, 6, 0xB401)};
// Only the low byte of the index changes; the LED value 0xB4 stays in the high byte.
const Strings kDirection0 = {In(0x52, 16), Out(0x65, 6, 0xB400)};

// Joins the steps into one flat list, so that each case can be written as a series of named parts.
Strings Join(std::initializer_list<Strings> parts) {
    Strings all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Ptw5PaperEject : public Ptw5Sheet, public ::testing::WithParamInterface<PaperEjectCase> {};

TEST_P(Ptw5PaperEject, PausesThenEjectsOrRejectsAtTheSpeedGiven) {
    const PaperEjectCase& c = GetParam();
    EXPECT_EQ(VQ_ScanPaperEject(c.first, c.direction, c.speed), c.result);
    EXPECT_THAT(Seen(), ElementsAreArray(c.sent));
    EXPECT_EQ(driver().scan_start_index, c.index);
}

// Speed 3 is set before the sheet moves, and speed 6 is restored afterwards. The direction write
// in between already carries 3, because it reads the block again. With speed 0, and with 10 or a
// negative value, there is no speed write and nothing to restore. A reject writes direction 0 only
// when no speed is given. A first argument of 1 ends the call right after the pause.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Ptw5PaperEject,
    ::testing::Values(
        PaperEjectCase{"eject at speed 3", 0, 1, 3, 0, 3,
                       Join({{Sleep(10)}, kSpeed3, {In(0x52, 16), Out(0x65, 3, 0xB401)},
                             {Out(0x72, 0, 0)}, kSpeed6})},
        PaperEjectCase{"eject", 0, 1, 0, 0, 0,
                       Join({{Sleep(10)}, kDirection1, {Out(0x72, 0, 0)}})},
        PaperEjectCase{"speed 10 counts as 0", 0, 1, 10, 0, 0,
                       Join({{Sleep(10)}, kDirection1, {Out(0x72, 0, 0)}})},
        PaperEjectCase{"a negative speed counts as 0", 0, 1, 0xFFFFFFFF, 0, 0,
                       Join({{Sleep(10)}, kDirection1, {Out(0x72, 0, 0)}})},
        PaperEjectCase{"reject at speed 3 keeps the direction", 0, 0, 3, 0, 3,
                       Join({{Sleep(10)}, kSpeed3, {Out(0x72, 1, 0)}, kSpeed6})},
        PaperEjectCase{"reject", 0, 0, 0, 0, 0,
                       Join({{Sleep(10)}, kDirection0, {Out(0x72, 1, 0)}})},
        PaperEjectCase{"a first argument other than 0", 1, 1, 3, TOLMARIX_FAILURE, 0,
                       {Sleep(10)}}));

// With the scanner off the eject is refused, but the caller still gets OK. The device's empty
// eject list is what shows that no sheet moved.
TEST_F(Ptw5Sheet, ScanPaperEjectAnswersOkWhenItsEjectIsRefused) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(VQ_ScanPaperEject(0, 1, 0), TOLMARIX_OK);
    EXPECT_TRUE(device().ejects.empty());
}

}  // namespace
}  // namespace tolmarix
