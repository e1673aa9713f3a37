// Printing the A6's stored images: one print line count for both images, its own preparation
// order, the sheet checked by both prints once mode 1 is set, no delays after the print.
#include "drivers/a6_firmware_print/a6_device_memory_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::Picture;
using testing::Sleep;
using Strings = std::vector<std::string>;

// Density, print lines, the ROM image's flash loaded for `lines`, the head move.
Strings Preparation(uint16_t lines, uint8_t density = 127) {
    // 260 lines of 24 bytes give 6240 (0x1860), so the load request carries 0x1860 as its value
    // and 0x2000 as its index. From 2731 lines on, n passes 16 bits and its upper part joins
    // 0x2000 in the index.
    const auto n = static_cast<uint32_t>(24 * lines);
    return {Out(0xC4, density, 0), Out(0x96, 24, lines), Out(0x91, 0, 7),
            Out(0xB4, static_cast<uint16_t>(n), static_cast<uint16_t>(0x2000 | n >> 16)),
            Out(0x9B, 2, 1)};
}

// The first list is taken by value, so shared sequences such as kHeadStep stay unchanged when
// something is appended.
Strings Then(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What mode 1 adds between the preparation and the 100 ms pause.
const Strings kHeadStep = {Out(0xC0, 0, 0), Out(0xC0, 0, 0), Out(0x87), Sleep(500)};

class A6Print : public testing::A6DeviceMemoryTest {};

// With nothing stored since the open, 260 lines are prepared; the 300 passed by the caller travels
// only in the print request.
TEST_F(A6Print, APrintRightAfterOpenSends260Lines) {
    EXPECT_EQ(VQ_TPHPrint(0, 300), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Then(Preparation(260),
                                              {Sleep(100), Out(0x88, 0, 300), Out(0x8B)})));
}

TEST_F(A6Print, ThePrintLinesFollowTheLastStoreWhicheverImageIsPrinted) {
    Picture rom(30, 10, 8), ram(30, 50, 8);
    rom.rows = testing::RandomBytes(rom.rows.size(), 3);
    ASSERT_EQ(VQ_TPHSaveData(Bmp(rom, "rom.bmp").c_str(), 0), TOLMARIX_OK);
    // 240 bytes are the ROM picture's 10 rows of 24, read before the second store changes the line
    // count to 50.
    const testing::Bytes rom_raster = Flash(0x70000, 240);
    ASSERT_EQ(VQ_TPHSaveData(Bmp(ram, "ram.bmp").c_str(), 1), TOLMARIX_OK);
    bus.clear_transcript();

    EXPECT_EQ(VQ_TPHPrint(0, 40), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Then(Preparation(50),
                                              {Sleep(100), Out(0x88, 0, 40), Out(0x8B)})));
    ASSERT_EQ(head->printed.size(), 1u);
    // The print covers 50 lines, but only the first 10 came from this picture, so the comparison
    // stops at byte 240.
    EXPECT_EQ(testing::Bytes(head->printed[0].raster.begin(), head->printed[0].raster.begin() + 240),
              rom_raster);

    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(1, 40), TOLMARIX_OK);
    EXPECT_EQ(Seen().at(1), Out(0x96, 24, 50));
    EXPECT_EQ(head->printed.back().raster, device().memory.buffer[2]);
}

TEST_F(A6Print, AnImageValueOtherThan0Or1PrintsImage1) {
    // 0x80000000 has a zero low half, so cutting the value to 16 bits before the test would
    // wrongly pick image 0.
    for (uint32_t image : {1u, 2u, 5u, 0x80000000u}) {
        SCOPED_TRACE(image);
        EXPECT_EQ(VQ_TPHPrint(image, 9), TOLMARIX_OK);
        EXPECT_EQ(device().prints.back().value, 1);
    }
}

TEST_F(A6Print, ADensityOf128OrMoreIsNotSent) {
    g_density = 128;
    EXPECT_EQ(VQ_TPHPrint(1, 9), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0xC4, false), IsEmpty());
    EXPECT_EQ(Seen().front(), Out(0x96, 24, 260));
    EXPECT_EQ(g_density, 128);
    g_density = 40;
    EXPECT_EQ(VQ_TPHPrint(1, 9), TOLMARIX_OK);
    // The transcript was not cleared between the prints, so a count of one shows that only the
    // density of 40 was sent.
    EXPECT_EQ(RequestsOf(0xC4, false).size(), 1u);
}

TEST_F(A6Print, Mode1PreparesTheHeadAndBothPrintsCheckTheSheet) {
    const Strings checked = Then(Then(Preparation(260), kHeadStep), {Sleep(100), In(0x51, 4)});

    // No sheet: 16, the head not raised, from the print with a mode and the plain print alike.
    EXPECT_EQ(VQ_TPHPrintDirection(0, 50, 1), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAreArray(checked));
    // The mode is kept although this print was refused, which is why the plain print below also
    // checks the sheet.
    EXPECT_EQ(driver().family.print_mode, 1u);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 50), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAreArray(checked));

    // A failed status read counts as no sheet.
    device().status = testing::kSheetPresent;
    // The status now reports a sheet, so only the failed read can cause the refusal.
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 50), TOLMARIX_NO_SHEET);

    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(1, 50), TOLMARIX_OK);
    // 0x81 is image 1 with bit 0x80 set for mode 1; the simulated head reports that bit as its
    // direction.
    EXPECT_THAT(Seen(), ElementsAreArray(Then(checked, {Out(0x88, 0x81, 50), Out(0x8B)})));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_TRUE(head->printed[0].direction);

    // Mode 0 turns it off for later prints.
    ASSERT_EQ(VQ_TPHPrintDirection(0, 50, 0), TOLMARIX_OK);
    // Taking the sheet away shows that the plain print no longer looks for it.
    device().status = testing::kNoSheet;
    EXPECT_EQ(VQ_TPHPrint(0, 50), TOLMARIX_OK);
}

TEST_F(A6Print, ScannerOffAndMotorRunningStopBeforeAnythingAndKeepThePrintMode) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 10), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_TPHPrintDirection(0, 10, 1), TOLMARIX_SCANNER_OFF);
    // The scanner goes back on so that the next refusals can come only from the running motor.
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    g_motorRunning = 1;
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 10), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_TPHPrintDirection(0, 10, 1), TOLMARIX_MOTOR_RUNNING);
    g_motorRunning = 0;
    EXPECT_THAT(Seen(), IsEmpty());
    // Both refused calls asked for mode 1, so a 0 here shows they returned before storing it.
    EXPECT_EQ(driver().family.print_mode, 0u);
}

TEST_F(A6Print, AFailedPrintRequestIs4AfterTheHeadIsRaised) {
    FailNth(0x88, false, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 10), TOLMARIX_DEVICE_ERROR);
    // The error is returned only after 0x8B has gone out, so a failed print does not leave the
    // head down.
    EXPECT_EQ(Seen().back(), Out(0x8B));
}

TEST_F(A6Print, FailedPreparationStepsDoNotStopThePrint) {
    // 0xB4 is left out of the list because the failed 0x91 already keeps it from being sent.
    for (uint8_t code : {0xC4, 0x96, 0x91, 0x9B}) FailNth(code, false, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 10), TOLMARIX_OK);
    // The flash load is skipped when its address did not go through.
    EXPECT_THAT(RequestsOf(0xB4, false), IsEmpty());
    EXPECT_EQ(device().prints.size(), 1u);
}

}  // namespace
}  // namespace tolmarix
