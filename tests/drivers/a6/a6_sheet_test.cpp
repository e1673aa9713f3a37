// A6 sheet handling: eject and reject with their argument, the hold flag by version group and
// motor speed, VQ_ScanPaperEject with its release delays, and the paper step.
#include "drivers/a6/a6_fixture.h"
#include "drivers/a6/a6_sheet.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using Strings = std::vector<std::string>;

// Checks the calls that move or hold a sheet by the exact requests and pauses they produce. The
// hold requests depend on the firmware word and the cached motor speed, so the cases write both
// into driver().family after the open and then compare the transcript with a table. The paper
// eject cases follow one call through its delay, its speed changes and the final eject or reject.
// The globals g_useHold and g_motorRunning steer the calls and are changed by them.
class A6Sheet : public testing::A6Test {};

TEST_F(A6Sheet, EjectAndRejectCarryTheArgumentsLowByteAsIndex) {
    auto& fw = OpenOn();
    fw.state.motor_running = true;
    // The flag and the device's state are set together. The eject then sends 0x82 first and clears
    // the flag, so the reject after it goes out alone.
    g_motorRunning = 1;
    ASSERT_EQ(VQ_Eject(0x1234), TOLMARIX_OK);
    ASSERT_EQ(VQ_Reject(7), TOLMARIX_OK);
    // The value tells eject (0) from reject (1), and the index is the argument's low byte: 0x1234
    // becomes 0x34.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x82), Out(0x72, 0, 0x34), Out(0x72, 1, 7)));
    EXPECT_EQ(g_motorRunning, 0);
    FailNth(0x72, false, 1);
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Switching off sends requests too; without this the empty check below would see them.
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_Reject(0), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(Sent().empty());
}

// What switching the hold on or off sends, by firmware word and motor speed.
struct HoldCase {
    const char* name;
    uint16_t word;  // 0x55: the open found no version
    uint16_t speed;
    // Anything but 0 means on: the case that passes 2 still reads back as 1.
    uint32_t hold;
    // The requests in the order they must go out, with nothing in between.
    Strings sent;
};

std::ostream& operator<<(std::ostream& os, const HoldCase& c) { return os << c.name; }

class A6HoldTables : public testing::A6Test, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(A6HoldTables, SendTheDelaysAndMarginsOfTheGroup) {
    const HoldCase& c = GetParam();
    // 0x55 stands for a version that was not read, so the open gets an ordinary word and the
    // cached word is replaced afterwards.
    OpenOn(c.word == 0x55 ? 0xD105 : c.word);
    driver().family.firmware_word = c.word;
    driver().family.motor_speed = c.speed;
    // Starts from the opposite state, so a call that left the flag alone would fail the check.
    g_useHold = c.hold ? 0 : 1;
    ASSERT_EQ(VQ_SetUseHold(c.hold), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(c.sent));
    EXPECT_EQ(g_useHold, c.hold ? 1 : 0);
    uint32_t reported = 9;
    ASSERT_EQ(VQ_GetUseHold(&reported), TOLMARIX_OK);
    EXPECT_EQ(reported, c.hold ? 1u : 0u);
}

// Switching the hold off begins with these two requests in every group; what follows depends on
// the group.
const Strings kRelease = {Out(0xBE, 100), Out(0xBD, 200)};
// Takes the first list by value, so appending to it leaves kRelease as it is.
Strings Then(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only group C looks at the motor speed. Its first 0xB5 margin is 128 at speeds 1 and 2, 224 at 5,
// 352 at 9 and 384 at 10, where the second margin drops from 288 to 256. Speeds 0 and 11 lie
// outside its table and send no margins. The other groups send fixed values, and 0xD001 and 0xD601
// behave as B when the hold goes off, though 0xD001 sends no margins when it goes on.
INSTANTIATE_TEST_SUITE_P(
    Groups, A6HoldTables,
    ::testing::Values(
        HoldCase{"C at 9 on", 0xD105, 9, 1, {Out(0xBE, 0), Out(0xBD, 2), Out(0xB5, 352, 288)}},
        HoldCase{"C at 9 off", 0xD105, 9, 0,
                 Then(kRelease, {Out(0xBE, 100), Out(0xB5, 352, 288)})},
        HoldCase{"C at 2 on: an extra delay", 0xD003, 2, 1,
                 {Out(0xBE, 0), Out(0xBE, 10), Out(0xBD, 6), Out(0xB5, 128, 288)}},
        HoldCase{"C at 1 on", 0xD707, 1, 2, {Out(0xBE, 0), Out(0xBD, 6), Out(0xB5, 128, 288)}},
        HoldCase{"C at 10 on", 0xD108, 10, 1, {Out(0xBE, 0), Out(0xBD, 2), Out(0xB5, 384, 256)}},
        HoldCase{"C at 5 off", 0xD703, 5, 0,
                 Then(kRelease, {Out(0xBE, 100), Out(0xB5, 224, 288)})},
        HoldCase{"C at 11 on", 0xD105, 11, 1, {Out(0xBE, 0)}},
        HoldCase{"C at 0 off", 0xD105, 0, 0, Then(kRelease, {Out(0xBE, 100)})},
        HoldCase{"A on", 0xD001, 9, 1, {Out(0xBE, 0), Out(0xBD, 3)}},
        HoldCase{"0xD001 off takes B's margins", 0xD001, 9, 0,
                 Then(kRelease, {Out(0xB5, 256, 288)})},
        HoldCase{"0xD601 off takes B's margins", 0xD601, 9, 0,
                 Then(kRelease, {Out(0xB5, 256, 288)})},
        HoldCase{"A off", 0xD000, 9, 0, kRelease},
        HoldCase{"B on", 0xD104, 9, 1, {Out(0xBE, 0), Out(0xBD, 3), Out(0xB5, 256, 288)}},
        HoldCase{"B off", 0xD706, 9, 0, Then(kRelease, {Out(0xB5, 256, 288)})},
        HoldCase{"D on", 0xD107, 9, 1, {Out(0xBE, 0), Out(0xBD, 3)}},
        HoldCase{"D off", 0xD700, 9, 0, kRelease},
        HoldCase{"no version on", 0x55, 1500, 1, {Out(0xBD, 24)}},
        HoldCase{"no version off", 0x55, 1500, 0, kRelease}));

TEST_F(A6Sheet, TheHoldAnswersTheResultOfTheRequestItsGroupNamesAndChangesTheFlagRegardless) {
    struct Case {
        const char* name;
        uint16_t word;
        uint32_t hold;
        uint8_t failing;
        // Which request of that code fails, counted from 1. In group C the off sequence sends 0xBE
        // twice, and 2 picks the later one.
        int nth;
        int result;
    };
    // One request decides the answer, and failures of the others are swallowed. Switching on
    // follows the first 0xBE, or 0xBD without a version. Switching off follows the second 0xBE in
    // C but 0xBD in A.
    const Case cases[] = {
        {"on: the first release delay", 0xD105, 1, 0xBE, 1, TOLMARIX_DEVICE_ERROR},
        {"on: not the hold delay", 0xD105, 1, 0xBD, 1, TOLMARIX_OK},
        {"on without a version: the hold delay", 0x55, 1, 0xBD, 1, TOLMARIX_DEVICE_ERROR},
        {"off in C: the second release delay", 0xD105, 0, 0xBE, 2, TOLMARIX_DEVICE_ERROR},
        {"off in C: not the hold delay", 0xD105, 0, 0xBD, 1, TOLMARIX_OK},
        {"off in A: the hold delay", 0xD001, 0, 0xBD, 1, TOLMARIX_DEVICE_ERROR},
        {"off in A: not the release delay", 0xD001, 0, 0xBE, 1, TOLMARIX_OK}};
    OpenOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver().family.firmware_word = c.word;
        g_useHold = c.hold ? 0 : 1;
        FailNth(c.failing, false, c.nth);
        EXPECT_EQ(VQ_SetUseHold(c.hold), c.result);
        // The flag changes even when the answer is an error, so a caller cannot take an error to
        // mean that the hold is as it was.
        EXPECT_EQ(g_useHold, c.hold ? 1 : 0);
        // Keeps a failure set up for one case from reaching the next.
        bus.clear_faults();
    }
}

TEST_F(A6Sheet, TheReleaseDelayByMotorSpeedAndMode) {
    // Entry speed - 1 belongs to speeds 1 to 10. Speed 11 falls back to 44, and an unknown mode
    // such as 7 gives the same delay as mode 0.
    const uint32_t mode2[] = {44, 44, 62, 93, 103, 116, 120, 130, 141, 152};
    for (uint32_t speed = 1; speed <= 10; ++speed) EXPECT_EQ(a6::RDelayFor(speed, 2), mode2[speed - 1]);
    EXPECT_EQ(a6::RDelayFor(11, 2), 44u);
    EXPECT_EQ(a6::RDelayFor(0, 0), 63u);
    EXPECT_EQ(a6::RDelayFor(1, 1), 96u);
    EXPECT_EQ(a6::RDelayFor(9, 1), 303u);
    EXPECT_EQ(a6::RDelayFor(9, 0), 202u);
    EXPECT_EQ(a6::RDelayFor(9, 7), 202u);
}

// VQ_ScanPaperEject at the open's motor speed 9: what the device sees.
struct PaperEjectCase {
    const char* name;
    // Direction 1 ejects forward and 0 rejects backward. A first argument other than 0 ends the
    // call with a failure after the pause, before any request.
    int32_t first, direction, speed;
    int result;
    Strings seen;
};

std::ostream& operator<<(std::ostream& os, const PaperEjectCase& c) { return os << c.name; }

class A6PaperEject : public testing::A6Test,
                     public ::testing::WithParamInterface<PaperEjectCase> {};

TEST_P(A6PaperEject, SendsTheReleaseDelayBeforeTheSheetMovesAndPutsTheSpeedBack) {
    const PaperEjectCase& c = GetParam();
    OpenOn();
    EXPECT_EQ(VQ_ScanPaperEject(c.first, c.direction, c.speed), c.result);
    EXPECT_THAT(Seen(), ElementsAreArray(c.seen));
    // Holds for the refused call as well as for the moves.
    EXPECT_EQ(driver().family.motor_speed, 9);
}

const std::string kPause = testing::Sleep(10);
const std::string kBlock = In(0x52, 16);
// A speed change is a 16-byte read of 0x52 followed by 0x65, with the direction in the index's low
// bit: Speed(3, 1) ends in Out(0x65, 3, 0xB401).
Strings Speed(uint16_t speed, uint16_t dir) { return {kBlock, Out(0x65, speed, 0xB400 | dir)}; }
Strings Seq(std::initializer_list<Strings> parts) {
    Strings out;
    for (const Strings& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Forward at speed 3 sets the speed, sends the delay of 62, sets the speed again, ejects and
// returns to 9. Backward at speed 3 sets it once, with direction 1, before the reject. With no
// usable speed (0, 10 or negative) the delay goes out first, the speed in force is sent once and
// nothing needs putting back. The delays 62 and 141 are RDelayFor's mode 2 values for speeds 3 and
// 9; the backward 180 is not.
INSTANTIATE_TEST_SUITE_P(
    Moves, A6PaperEject,
    ::testing::Values(
        PaperEjectCase{"forward at speed 3", 0, 1, 3, TOLMARIX_OK,
                       Seq({{kPause}, Speed(3, 1), {Out(0xBE, 62)}, Speed(3, 1),
                            {Out(0x72, 0, 0)}, Speed(9, 1)})},
        PaperEjectCase{"forward at the speed in force", 0, 1, 0, TOLMARIX_OK,
                       Seq({{kPause, Out(0xBE, 141)}, Speed(9, 1), {Out(0x72, 0, 0)}})},
        PaperEjectCase{"speed 10 counts as none", 0, 1, 10, TOLMARIX_OK,
                       Seq({{kPause, Out(0xBE, 141)}, Speed(9, 1), {Out(0x72, 0, 0)}})},
        PaperEjectCase{"a negative speed counts as none", 0, 1, -1, TOLMARIX_OK,
                       Seq({{kPause, Out(0xBE, 141)}, Speed(9, 1), {Out(0x72, 0, 0)}})},
        PaperEjectCase{"backward at speed 3", 0, 0, 3, TOLMARIX_OK,
                       Seq({{kPause}, Speed(3, 1), {Out(0xBE, 62), Out(0x72, 1, 0)}, Speed(9, 1)})},
        PaperEjectCase{"backward at the speed in force", 0, 0, 0, TOLMARIX_OK,
                       Seq({{kPause, Out(0xBE, 180)}, Speed(9, 0), {Out(0x72, 1, 0)}})},
        PaperEjectCase{"a first argument other than 0", 1, 1, 3, TOLMARIX_FAILURE, {kPause}}));

TEST_F(A6Sheet, ScanPaperEjectPutsBackTheSpeedItFoundAndKeepsTheSpeedAsScanStartIndex) {
    OpenOn();
    driver().family.motor_speed = 1500;  // as an open without a version leaves it
    ASSERT_EQ(VQ_ScanPaperEject(0, 1, 4), TOLMARIX_OK);
    EXPECT_EQ(driver().family.motor_speed, 1500);
    // The speed asked for outlives the call: it is kept as the index of later scan starts,
    // although the motor speed itself goes back.
    EXPECT_EQ(driver().family.scan_start_index, 4);
    EXPECT_EQ(RequestsOf(0x65, false).back().value, 1500);
}

TEST_F(A6Sheet, ScanPaperEjectAnswersOkWhenTheScannerIsOffAndTheSheetCannotMove) {
    // Opened but not switched on. The eject is not sent, and the OK answer therefore does not
    // prove that the sheet moved.
    OpenA6();
    EXPECT_EQ(VQ_ScanPaperEject(0, 1, 0), TOLMARIX_OK);
    EXPECT_TRUE(RequestsOf(0x72, false).empty());
}

TEST_F(A6Sheet, ThePaperStepSendsItsDelayThenMovesUnlessTheMotorRuns) {
    OpenOn();
    ASSERT_EQ(a6::A6_PaperStep(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xC0, 0), Out(0x87)));
    bus.clear_transcript();
    g_motorRunning = 1;
    EXPECT_EQ(a6::A6_PaperStep(), TOLMARIX_MOTOR_RUNNING);
    // The delay goes out before the motor flag is looked at, so a refused step has still changed
    // the delay in the device.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xC0, 0)));
    g_motorRunning = 0;
    FailNth(0x87, false, 1);
    EXPECT_EQ(a6::A6_PaperStep(), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
