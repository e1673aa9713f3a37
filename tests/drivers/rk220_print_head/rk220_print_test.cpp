// Printing the stored image on the RK220 and moving its head.
#include "drivers/rk220/rk220_print.h"
#include "drivers/rk220/rk220_print_steps.h"
#include "print_head_fixture.h"

namespace tolmarix {
namespace {

using namespace testing::print_head_names;

using Rk220Print = testing::PrintHeadTest;

// The whole path of a print from flash: the preparation requests, the print request with the
// length turned into steps (1000 becomes 705), then the head raised again. The simulated head
// records what it printed, so the raster, density and geometry are checked at the paper and not
// just in the requests.
TEST_F(Rk220Print, PrintsTheRomImageTheDeviceLoadedFromFlash) {
    auto& fw = OpenPrinter();
    Picture p(192, 260, 8);
    for (int r = 0; r < 260; ++r)
        for (int x = 0; x < 192; ++x) p.at(r, x) = (x * r) % 3 == 0 ? 255 : 0;
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    const auto rom = sim::RomPrintImage(fw, kRasterBytes);
    // Zeroing the buffer means the printed raster can equal the flash image only if the print made
    // the device load it again.
    fw.state.memory.buffer[1].assign(kRasterBytes, 0);  // whatever the buffer held before
    bus.clear_transcript();

    ASSERT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Then(PreparationWithFirmwareTest(),
                                              {Out(0x88, 0x0080, 705), Out(0x8B)})));
    ASSERT_EQ(head->printed.size(), 1u);
    const auto& printed = head->printed[0];
    EXPECT_EQ(printed.image, 0);
    EXPECT_TRUE(printed.direction);
    EXPECT_EQ(printed.steps, 705u);
    EXPECT_EQ(printed.density, 127);
    EXPECT_EQ(printed.geometry.ram_bytes_per_line, 24);  // sent with bit 15 clear
    EXPECT_EQ(printed.geometry.ram_lines, 260);
    EXPECT_TRUE(printed.sheet);
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), printed.raster.begin(), printed.raster.end()));
    EXPECT_FALSE(fw.state.head_down);
    EXPECT_EQ(driver().print_flag, 1);
}

TEST_F(Rk220Print, AnyImageOtherThanZeroPrintsTheRamImage) {
    // The caller's number is reduced to a choice of two: 0 sends 0x80 and everything else 0x81, so
    // neither 5 nor 0xFFFFFFFF reaches the device as such.
    const std::pair<uint32_t, uint16_t> cases[] = {{0, 0x80}, {1, 0x81}, {5, 0x81},
                                                   {0xFFFFFFFF, 0x81}};
    auto& fw = OpenPrinter();
    ScanImage* image = Picture(192, 10, 8, 0).handed_over();
    ASSERT_EQ(VQ_TPHSaveRAMBuf(image), TOLMARIX_OK);
    // Taken once before the loop, so the later comparisons also show that repeated prints leave
    // the RAM image unchanged.
    const auto ram = fw.state.memory.buffer[2];
    for (const auto& [value, sent] : cases) {
        SCOPED_TRACE(value);
        head->printed.clear();
        ASSERT_EQ(VQ_TPHPrint(value, 100), TOLMARIX_OK);
        EXPECT_EQ(fw.state.prints.back().value, sent);
        EXPECT_EQ(fw.state.prints.back().index, 69);
        ASSERT_EQ(head->printed.size(), 1u);
        if (value != 0) {
            EXPECT_EQ(head->printed[0].raster, ram);
        }
    }
}

TEST_F(Rk220Print, LengthBecomesMotorStepsByItsRange) {
    // Each length range has its own factor and the fraction is dropped, so the pairs sit on both
    // sides of each range's end. 100 and 400 fit 0.69 (69 and 276), and -10 gives -6.9, cut to -6.
    // Steps need not grow across a boundary: 1600 gives 1129 but 1601 gives 1128. Above 2400 the
    // result is 0.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0},       {100, 69},    {400, 276},   {401, 280},  {700, 489},   {701, 493},
        {800, 563},   {801, 564},   {900, 634},   {1000, 705}, {1001, 707},  {1300, 918},
        {1301, 918},  {1600, 1129}, {1601, 1128}, {2400, 1691}, {2401, 0},   {100000, 0},
        {-10, -6}};
    for (const auto& [length, steps] : cases) {
        EXPECT_EQ(rk220::RK220_PrintLengthToSteps(length), steps) << "length " << length;
    }
    auto& fw = OpenPrinter();
    ASSERT_EQ(VQ_TPHPrint(0, 2400), TOLMARIX_OK);
    EXPECT_EQ(head->printed.back().steps, 1691u);
    ASSERT_EQ(VQ_TPHPrint(1, 5000), TOLMARIX_OK);  // nothing to feed, and still a print
    EXPECT_EQ(fw.state.prints.back().index, 0);
}

TEST_F(Rk220Print, NegativeLengthIsRefusedBeforeAnythingMoves) {
    OpenPrinter();
    // The unsigned parameter carries -10 as 4294967286. It is refused as a negative length,
    // although the conversion alone would turn it into -6 steps.
    EXPECT_EQ(VQ_TPHPrint(0, static_cast<uint32_t>(-10)), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_THAT(head->printed, IsEmpty());
}

TEST_F(Rk220Print, NoSheetStopsBeforeThePrintWithTheHeadLeftDown) {
    auto& fw = OpenPrinter();
    // Idle flags without the sheet bits: the full preparation runs, but neither the print request
    // nor the closing 0x8B follows it.
    fw.state.status = sim::kRk220IdleFlags;
    EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAreArray(PreparationWithFirmwareTest()));
    EXPECT_THAT(head->printed, IsEmpty());

    fw.state.status = sim::kRk220IdleFlags | testing::kSheetOnSensors;
    bus.clear_transcript();
    // With a sheet in place, a failed 0x51 read ends the call at the same point and with the same
    // answer as a missing sheet.
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAreArray(PreparationWithFirmwareTest()));
}

TEST_F(Rk220Print, EarlyFirmwareAndScannerStateRefuseWithNothingSent) {
    struct Case {
        uint8_t major;
        bool on, motor;
        int expected;
    };
    // The rows fix the order of the tests: firmware first, then scanner off, then motor running.
    // The third row has all three conditions wrong and must report the firmware.
    const Case cases[] = {{0x8A, true, false, TOLMARIX_NOT_SUPPORTED},
                          {0x8B, true, false, TOLMARIX_NOT_SUPPORTED},
                          {0x88, false, true, TOLMARIX_NOT_SUPPORTED},  // before the state tests
                          {0xE2, false, false, TOLMARIX_SCANNER_OFF},
                          {0xE3, true, true, TOLMARIX_MOTOR_RUNNING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        OpenPrinter(c.major, 0x10);
        g_scannerOn = c.on ? 1 : 0;
        g_motorRunning = c.motor ? 1 : 0;
        EXPECT_EQ(VQ_TPHPrint(0, 1000), c.expected);
        EXPECT_THAT(Seen(), IsEmpty());
        // A refused call must not mark a print as made; a successful one sets this flag to 1.
        EXPECT_EQ(driver().print_flag, 0);
    }
}

// The failure is kept for the answer while the closing 0x8B is still sent, so a failed print does
// not leave the head down.
TEST_F(Rk220Print, FailedPrintRequestStillRaisesTheHead) {
    OpenPrinter();
    FailNth(0x88, false, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAreArray(Then(PreparationWithFirmwareTest(),
                                              {Out(0x88, 0x0080, 705), Out(0x8B)})));
}

TEST_F(Rk220Print, FailedPreparationDoesNotStopThePrint) {
    // The device is asked to print whatever its buffer holds; only the print request decides.
    for (const uint8_t code : {0xC4, 0x96, 0x91, 0xB4, 0x9B, 0xBD, 0x87, 0x8B}) {
        SCOPED_TRACE(code);
        OpenPrinter();
        // One request fails per round, and only on its first use. The 0x51 read and the 0x88 print
        // request are not in the list because their failures do change the answer.
        FailNth(code, false, 1);
        EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_OK);
        EXPECT_EQ(head->printed.size(), 1u);
    }
}

TEST_F(Rk220Print, PrintSendsTheDensityAndMoveSpeedLastSet) {
    OpenPrinter();
    ASSERT_EQ(VQ_SetDensity(40), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetTPHMoveSpeed(5, 6), TOLMARIX_OK);
    // The two setters send requests of their own, which must not be counted with the preparation
    // that repeats their values.
    bus.clear_transcript();
    ASSERT_EQ(VQ_TPHPrint(0, 400), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Then(PreparationWithFirmwareTest(40, 5, 6),
                                              {Out(0x88, 0x0080, 276), Out(0x8B)})));
    EXPECT_EQ(head->printed.back().density, 40);
}

TEST_F(Rk220Print, HeadMoveAnswersByTheMoveRequestAlone) {
    struct Case {
        uint8_t failing;  // 0: none
        int expected;
    };
    // A failed 0xBD is ignored and 0x87 still goes out after it, so the transcript is the same in
    // all three cases and only the answer differs.
    const Case cases[] = {{0, TOLMARIX_OK}, {0xBD, TOLMARIX_OK}, {0x87, TOLMARIX_DEVICE_ERROR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        auto& fw = OpenPrinter();
        g_scannerOn = 0;  // no scanner-state test
        if (c.failing != 0) FailNth(c.failing, false, 1);
        EXPECT_EQ(VQ_TPHMove(), c.expected);
        EXPECT_THAT(Seen(), ElementsAre(Out(0xBD, 10), Out(0x87)));
        // The device records a move only when 0x87 succeeds, so a failed 0xBD still ends with the
        // head moved.
        EXPECT_EQ(fw.state.head_moves.size(), c.failing == 0x87 ? 0u : 1u);
    }
}

}  // namespace
}  // namespace tolmarix
