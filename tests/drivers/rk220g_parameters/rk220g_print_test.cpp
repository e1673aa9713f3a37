// Printing on the RK220G: the family's print without a firmware test, the print with a
// direction of the caller's, and the head move.
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "rk220g_print_fixture.h"

namespace tolmarix {
namespace {

using namespace testing::print_head_names;
using Requests = std::vector<std::string>;

// The tests print through VQ_TPHPrint and VQ_TPHPrintDirection and move the head through
// VQ_TPHMove, then compare the ordered transcript, the simulated head's log and the driver's
// state. In the print request 0x88 the value holds the image with the direction in bit 0x80, the
// index holds the steps, and 0x8B raises the head afterwards. The two prints differ in order: the
// plain one prepares first and tests for the sheet later, while the directed one moves the head
// and tests for the sheet before it prepares. Scenarios start from OpenPrinter, and flags or
// failures are set after it because it switches the scanner on itself.
const Requests kHeadMoveAndSheetTest = {Out(0xBD, 10), Out(0x87), In(0x51, 4)};

class Rk220gPrint : public testing::Rk220gPrintTest {
protected:
    // A ROM image of stripes stored through the export, the print buffer emptied after it.
    std::vector<uint8_t> StoreRomImage() {
        Picture p(192, 260, 8);
        for (int r = 0; r < 260; ++r)
            for (int x = 0; x < 192; ++x) p.at(r, x) = (x + r) % 5 == 0 ? 255 : 0;
        EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
        const auto rom = sim::RomPrintImage(scanner(), kRasterBytes);
        // With the print buffer zeroed, stripes can only appear on paper if the print makes the
        // device load them from flash.
        scanner().state.memory.buffer[1].assign(kRasterBytes, 0);
        bus.clear_transcript();
        return {rom.begin(), rom.end()};
    }
};

TEST_F(Rk220gPrint, PrintsTheRomImageTheDeviceLoadedFromFlash) {
    OpenPrinter();
    const auto rom = StoreRomImage();
    ASSERT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_OK);
    // The whole sequence is fixed, pauses included: the sheet is tested only after the head has
    // moved and two pauses of 100 ms have passed, and the print request follows that test.
    EXPECT_THAT(Seen(), ElementsAreArray(Then(PrintPreparation(127),
                                              {Out(0xBD, 10), Out(0x87), Pause(100), Pause(100),
                                               In(0x51, 4), Out(0x88, 0x0080, 705), Out(0x8B)})));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].raster, rom);
    EXPECT_EQ(head->printed[0].steps, 705u);
    EXPECT_FALSE(scanner().state.head_down);
    // The RK220G keeps a print flag of its own; the RK220's must stay untouched by this print.
    EXPECT_EQ(state().print_flag, 1);
    EXPECT_EQ(rk220::g_rk220.print_flag, 0);
}

TEST_F(Rk220gPrint, HasNoFirmwareTestWhateverVersionByteTheDriversHold) {
    // The RK220 refuses version bytes below 0xE0; the RK220G prints on every firmware it serves.
    OpenPrinter();
    // Both drivers' version bytes are set below 0xE0, so a test on either of them would refuse the
    // print.
    state().fw_version = 0x8B;
    rk220::g_rk220_fw_version = 0x8B;
    ASSERT_EQ(VQ_TPHPrint(5, 100), TOLMARIX_OK);
    // Image 5 is reduced to 1 and joined with the direction bit: 0x80 | 1 = 0x81.
    EXPECT_EQ(scanner().state.prints.back().value, 0x0081);  // any image but 0 is the RAM image
    EXPECT_EQ(scanner().state.prints.back().index, 69);
}

TEST_F(Rk220gPrint, RefusesAsTheFamilysPrintDoes) {
    struct Case {
        const char* what;
        bool on, motor, sheet;
        uint32_t length;
        int expected;
        Requests seen;
    };
    // The first three refusals come before anything is sent. The length -10 arrives as 0xFFFFFFF6
    // and is rejected as negative.
    const Case cases[] = {
        {"scanner off", false, false, true, 1000, TOLMARIX_SCANNER_OFF, {}},
        {"motor running", true, true, true, 1000, TOLMARIX_MOTOR_RUNNING, {}},
        {"negative length", true, false, true, static_cast<uint32_t>(-10), TOLMARIX_OUT_OF_RANGE,
         {}},
        {"no sheet", true, false, false, 1000, TOLMARIX_DEVICE_ERROR,
         PreparationWithFirmwareTest(127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPrinter();
        g_scannerOn = c.on ? 1 : 0;
        g_motorRunning = c.motor ? 1 : 0;
        if (!c.sheet) RemoveSheet();
        EXPECT_EQ(VQ_TPHPrint(0, c.length), c.expected);
        EXPECT_THAT(Seen(), ElementsAreArray(c.seen));
        EXPECT_THAT(head->printed, IsEmpty());
    }
}

TEST_F(Rk220gPrint, SendsTheRk220gsOwnMoveSpeedPair) {
    OpenPrinter();
    ASSERT_EQ(VQ_SetTPHMoveSpeed(5, 6), TOLMARIX_OK);
    // Leaves only the print's own requests, so the 0x9B found below cannot be one sent when the
    // pair was set.
    bus.clear_transcript();
    ASSERT_EQ(VQ_TPHPrint(0, 400), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ::testing::Contains(Out(0x9B, 5, 6)));
    EXPECT_EQ(state().tph_move_speed, (std::array<int32_t, 2>{5, 6}));
    // The RK220's pair keeps its 3 and 2, so setting the speed on one driver does not leak into
    // the other.
    EXPECT_EQ(rk220::g_rk220.tph_move_speed, (std::array<int32_t, 2>{3, 2}));
}

// ---- the print with a direction ------------------------------------------------------------------

struct DirectionCase {
    const char* what;
    uint32_t image, length, direction;
    bool on, motor, sheet;
    int expected;
    Requests seen;  // after the pause of 200 ms
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.what; }

class Rk220gPrintDirection : public testing::Rk220gPrintTest,
                             public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Rk220gPrintDirection, SendsWhatItsDirectionAndTheScannerStateAllow) {
    const DirectionCase& c = GetParam();
    OpenPrinter();
    g_scannerOn = c.on ? 1 : 0;
    g_motorRunning = c.motor ? 1 : 0;
    if (!c.sheet) RemoveSheet();
    EXPECT_EQ(VQ_TPHPrintDirection(c.image, c.length, c.direction), c.expected);
    // The pause of 200 ms comes first in all these cases, including the one that ends without a
    // sheet.
    EXPECT_THAT(Seen(), ElementsAreArray(Then({Pause(200)}, c.seen)));
    // The flag follows the direction, not the result: it is 1 even when a forward print is refused
    // for want of a sheet, and 0 after a successful print with direction 0.
    EXPECT_EQ(state().print_flag, c.direction != 0 ? 1 : 0);
}

// A nonzero direction brings the head move and the sheet test. The full preparation needs the
// scanner on and the motor stopped; otherwise only the speed pair 0x9B is sent and the print still
// goes ahead, where VQ_TPHPrint would refuse. The image is not reduced here: 5 goes out as 0x80 |
// 5 = 0x85, where VQ_TPHPrint sends 0x81.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rk220gPrintDirection,
    ::testing::Values(
        DirectionCase{"forward_with_a_sheet", 0, 1000, 1, true, false, true, TOLMARIX_OK,
                      Then(Then(kHeadMoveAndSheetTest, PrintPreparation(127)),
                           {Out(0x88, 0x0080, 705), Out(0x8B)})},
        DirectionCase{"direction_0_moves_nothing_and_tests_no_sheet", 0, 1000, 0, true, false,
                      false, TOLMARIX_OK,
                      Then(PrintPreparation(127), {Out(0x88, 0x0000, 705), Out(0x8B)})},
        DirectionCase{"forward_without_a_sheet", 1, 500, 1, true, false, false, TOLMARIX_NO_SHEET,
                      kHeadMoveAndSheetTest},
        DirectionCase{"scanner_off", 0, 1000, 0, false, false, true, TOLMARIX_OK,
                      {Out(0x9B, 3, 2), Out(0x88, 0x0000, 705), Out(0x8B)}},
        DirectionCase{"motor_running", 0, 1000, 0, true, true, true, TOLMARIX_OK,
                      {Out(0x9B, 3, 2), Out(0x88, 0x0000, 705), Out(0x8B)}},
        DirectionCase{"scanner_off_forward", 1, 1000, 1, false, false, true, TOLMARIX_OK,
                      Then(kHeadMoveAndSheetTest,
                           {Out(0x9B, 3, 2), Out(0x88, 0x0081, 705), Out(0x8B)})},
        DirectionCase{"image_sent_as_given", 5, 100, 1, true, false, true, TOLMARIX_OK,
                      Then(Then(kHeadMoveAndSheetTest, PrintPreparation(127)),
                           {Out(0x88, 0x0085, 69), Out(0x8B)})},
        DirectionCase{"any_direction_but_0_is_sent_as_1", 0, 1000, 2, true, false, true,
                      TOLMARIX_OK,
                      Then(Then(kHeadMoveAndSheetTest, PrintPreparation(127)),
                           {Out(0x88, 0x0080, 705), Out(0x8B)})}),
    [](const auto& info) { return std::string(info.param.what); });

class Rk220gPrintWithDirection : public testing::Rk220gPrintTest {};

TEST_F(Rk220gPrintWithDirection, PrintsTheRomImageAtDensity127AndLeavesThatDensity) {
    OpenPrinter();
    Picture p(192, 100, 8, 0);
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    // A density other than 127 is set first, so that finding 127 afterwards can only be the
    // print's doing.
    ASSERT_EQ(VQ_SetDensity(40), TOLMARIX_OK);
    // The emptied buffer forces the printed raster to come from the ROM image.
    scanner().state.memory.buffer[1].clear();
    bus.clear_transcript();

    ASSERT_EQ(VQ_TPHPrintDirection(0, 1000, 1), TOLMARIX_OK);
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].density, 127);
    EXPECT_TRUE(head->printed[0].direction);
    const auto rom = sim::RomPrintImage(scanner(), kRasterBytes);
    // The form with both end iterators also fails when the two rasters differ in length.
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), head->printed[0].raster.begin(),
                           head->printed[0].raster.end()));
    uint8_t density = 0;
    EXPECT_EQ(VQ_GetDensity(&density), TOLMARIX_OK);
    EXPECT_EQ(density, 127);
    // The driver's record of the density changes along with the device's, so the next ordinary
    // print sends 127 and the caller's 40 is lost.
    EXPECT_EQ(g_density, 127);

    bus.clear_transcript();
    ASSERT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_OK);
    EXPECT_EQ(Seen().front(), Out(0xC4, 127));
}

TEST_F(Rk220gPrintWithDirection, FailuresStopWhereTheyHappen) {
    struct Case {
        const char* what;
        uint8_t code;
        bool in;
        int expected;
        std::string last;  // the last request sent
    };
    // Only three failures change the answer. A failed head move stops at once, a failed status
    // read counts as no sheet, and a failed print request is reported after the head has been
    // raised. The remaining requests may fail and the print still answers OK.
    const Case cases[] = {
        {"head move", 0x87, false, TOLMARIX_DEVICE_ERROR, Out(0x87)},
        {"status read", 0x51, true, TOLMARIX_NO_SHEET, In(0x51, 4)},
        {"print request", 0x88, false, TOLMARIX_DEVICE_ERROR, Out(0x8B)},  // head raised still
        {"line delay", 0xBD, false, TOLMARIX_OK, Out(0x8B)},
        {"density", 0xC4, false, TOLMARIX_OK, Out(0x8B)},
        {"buffer load", 0xB4, false, TOLMARIX_OK, Out(0x8B)},
        {"head raise", 0x8B, false, TOLMARIX_OK, Out(0x8B)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPrinter();
        // Armed after OpenPrinter, so that the requests sent while opening cannot use up the
        // failure.
        FailNth(c.code, c.in, 1);
        EXPECT_EQ(VQ_TPHPrintDirection(0, 1000, 1), c.expected);
        EXPECT_EQ(Seen().back(), c.last);
    }
}

TEST_F(Rk220gPrintWithDirection, ImageOrLengthTheRequestCannotCarryIsRefusedWithNothingSent) {
    // The image shares its byte with the direction bit 0x80, so 127 is the largest that fits and
    // 128 would read as a direction. Lengths with the top bit set are negative as signed numbers.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {128, 1000}, {200, 1000}, {0xFFFFFFFF, 1000}, {0, 0x80000000}, {1, 0xFFFFFFF6}};
    for (const auto& [image, length] : cases) {
        SCOPED_TRACE(image);
        OpenPrinter();
        for (const uint32_t direction : {0u, 1u}) {
            EXPECT_EQ(VQ_TPHPrintDirection(image, length, direction), TOLMARIX_OUT_OF_RANGE);
        }
        // Pauses show up in this transcript too, so the refusal comes even before the 200 ms
        // pause. The print flag also stays 0 with direction 1, unlike after a missing sheet.
        EXPECT_THAT(Seen(), IsEmpty());
        EXPECT_EQ(state().print_flag, 0);
    }
    OpenPrinter();
    ASSERT_EQ(VQ_TPHPrintDirection(127, 2401, 0), TOLMARIX_OK);  // the largest image, no steps
    // Direction 0 leaves bit 0x80 clear, so image 127 goes out as plain 0x7F.
    EXPECT_EQ(scanner().state.prints.back().value, 0x007F);
    EXPECT_EQ(scanner().state.prints.back().index, 0);
}

// ---- the head move -------------------------------------------------------------------------------

TEST_F(Rk220gPrint, HeadMoveAnswersByTheMoveRequestAloneWhateverTheScannerState) {
    // The first value is the request made to fail, with 0 standing for none.
    const std::pair<uint8_t, int> cases[] = {
        {0, TOLMARIX_OK}, {0xBD, TOLMARIX_OK}, {0x87, TOLMARIX_DEVICE_ERROR}};
    for (const auto& [failing, expected] : cases) {
        SCOPED_TRACE(failing);
        auto& scanner = OpenPrinter();
        g_scannerOn = 0;
        if (failing != 0) FailNth(failing, false, 1);
        EXPECT_EQ(VQ_TPHMove(), expected);
        // Both requests go out in all three cases: a failed 0xBD neither stops the move nor
        // changes the answer.
        EXPECT_THAT(Seen(), ElementsAre(Out(0xBD, 10), Out(0x87)));
        // A failed 0x87 does not reach the simulated head, so no move is recorded for it.
        EXPECT_EQ(scanner.state.head_moves.size(), failing == 0x87 ? 0u : 1u);
    }
}

}  // namespace
}  // namespace tolmarix
