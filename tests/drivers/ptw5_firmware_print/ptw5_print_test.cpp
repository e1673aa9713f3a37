// Printing the PTW5's stored images: the preparation, the print mode that a print with a mode
// leaves behind, the sheet check, and what the head put on paper.
#include "core/connection_state.h"
#include "drivers/ptw5/ptw5_print.h"
#include "drivers/ptw5_firmware_print/ptw5_device_memory_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using ::testing::IsEmpty;
using testing::Out;
using testing::Picture;
using testing::Sleep;
using testing::Then;
using Strings = std::vector<std::string>;

// What every print sends after its request 0x88: the head up and the two delays.
const Strings kClosing = {Out(0x8B), Out(0xBD, 50, 0), Out(0xC0, 50, 0)};

// The fixture stores both images through the exported save call, then keeps what the device holds,
// so the tests compare prints with the stored raster and not with the bitmap they came from.
class Ptw5Print : public testing::Ptw5DeviceMemoryTest {
protected:
    // A PTW5 with a 10-line ROM image and a 20-line RAM image stored, no sheet present.
    void SetUp() override {
        OpenPrinter();
        // At 8 bits a 16-pixel row takes 16 bytes and needs no fill, so 16 * height random bytes
        // replace the picture's rows exactly. The two seeds keep the images different.
        rom = testing::RandomBytes(16 * 10, 1);
        ram = testing::RandomBytes(16 * 20, 2);
        Picture rom_picture(16, 10, 8), ram_picture(16, 20, 8);
        rom_picture.rows = rom;
        ram_picture.rows = ram;
        ASSERT_EQ(VQ_TPHSaveData(Bmp(rom_picture, "rom.bmp").c_str(), 0), TOLMARIX_OK);
        ASSERT_EQ(VQ_TPHSaveData(Bmp(ram_picture, "ram.bmp").c_str(), 1), TOLMARIX_OK);
        // A raster line is 24 bytes, or 192 dots, whatever the picture's width, so 10 lines take
        // 240 bytes. The ROM image lives in flash at 0x70000, the RAM image in device buffer 2.
        rom_raster = Flash(0x70000, 240);
        ram_raster = device().memory.buffer[2];
        // Storing sends requests of its own. Without this clear they would stand in front of every
        // print sequence that Seen() returns.
        bus.clear_transcript();
    }
    testing::Bytes rom, ram, rom_raster, ram_raster;
};

TEST_F(Ptw5Print, TheRomImageIsLoadedFromFlashAndPrinted) {
    EXPECT_EQ(VQ_TPHPrint(0, 300), TOLMARIX_OK);
    // The ROM print announces 24 bytes a line with bit 0x8000 added (0x8018), then sets flash
    // address 0x70000 as low word 0 and high word 7, and loads 240 bytes into the buffer selected
    // by 0x2000. Only then may 0x88 start the print, with image 0 and the caller's 300.
    EXPECT_THAT(Seen(), ElementsAreArray(Then<std::string>(
                            {Out(0x96, 0x8018, 10), Out(0x91, 0, 7), Out(0xB4, 240, 0x2000),
                             Out(0x9B, 1, 2), Out(0xC4, 127, 0), Out(0x88, 0, 300)},
                            kClosing)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].image, 0);
    EXPECT_FALSE(head->printed[0].direction);
    EXPECT_EQ(head->printed[0].raster, rom_raster);
    EXPECT_EQ(driver().print_lines, 10);
    // The closing 0xC0 request carries this same 50, and the driver keeps it as its current delay.
    EXPECT_EQ(driver().hdelay, 50);
}

TEST_F(Ptw5Print, TheRamImageIsPrintedFromItsBufferWithNoFlashLoad) {
    EXPECT_EQ(VQ_TPHPrint(1, 77), TOLMARIX_OK);
    // The raster already lies in the buffer, so the 0x91 and 0xB4 steps of the ROM print are
    // absent and the geometry is a plain 24 without bit 0x8000.
    EXPECT_THAT(
        Seen(),
        ElementsAreArray(Then<std::string>(
            {Out(0x96, 24, 20), Out(0x9B, 1, 2), Out(0xC4, 127, 0), Out(0x88, 1, 77)}, kClosing)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].raster, ram_raster);
    EXPECT_EQ(driver().print_lines, 20);
}

TEST_F(Ptw5Print, AnyImageValueButZeroPrintsTheRamImageAsImage1) {
    // 128 is the case to watch: a print with a mode sets 0x80 in the request value, so an image
    // number passed on unchanged would look like a direction. The value sent must be 1 for each of
    // these.
    for (uint32_t image : {2u, 5u, 128u, 0x80000000u}) {
        SCOPED_TRACE(image);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHPrint(image, 9), TOLMARIX_OK);
        EXPECT_EQ(Seen().front(), Out(0x96, 24, 20));
        EXPECT_EQ(device().prints.back().value, 1);
    }
}

TEST_F(Ptw5Print, TheConnectionsPrintDensityGoesWithEveryPrint) {
    ASSERT_EQ(VQ_SetDensity(40), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(1, 9), TOLMARIX_OK);
    // A RAM print sends 0x96, 0x9B and then the density, so index 2 is the 0xC4 request. A ROM
    // print has two more requests before it.
    EXPECT_EQ(Seen().at(2), Out(0xC4, 40, 0));
    EXPECT_EQ(g_density, 40);
}

TEST_F(Ptw5Print, BeforeAnyPrintWithAModeThereIsNoHeadPreparationAndNoSheetCheck) {
    // With no sheet reported the print still succeeds, which shows that the status has no say
    // while the print mode is 0. The two empty request lists show that it is not even read.
    device().status = testing::kNoSheet;
    EXPECT_EQ(VQ_TPHPrint(0, 30), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0x51, true), IsEmpty());
    EXPECT_THAT(RequestsOf(0x87, false), IsEmpty());
    EXPECT_EQ(device().prints.back().value, 0);
}

TEST_F(Ptw5Print, APrintWithMode1PreparesTheHeadWithoutCheckingTheSheet) {
    device().status = testing::kNoSheet;
    EXPECT_EQ(VQ_TPHPrintDirection(1, 50, 1), TOLMARIX_OK);
    // The mode adds a zero delay, request 0x87 and a 500 ms wait between the density and the
    // print. The request value 0x81 is image 1 with the direction bit 0x80. No 0x51 read appears,
    // so the missing sheet goes unnoticed here.
    EXPECT_THAT(Seen(), ElementsAreArray(Then<std::string>(
                            {Out(0x96, 24, 20), Out(0x9B, 1, 2), Out(0xC4, 127, 0), Out(0xC0, 0, 0),
                             Out(0x87), Sleep(500), Out(0x88, 0x81, 50)},
                            kClosing)));
    // The mode is kept in the driver state, and this is what changes the behaviour of later
    // VQ_TPHPrint calls.
    EXPECT_EQ(driver().print_mode, 1u);
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_TRUE(head->printed[0].direction);
}

TEST_F(Ptw5Print, Mode1StaysForLaterPrintsWhichCheckTheSheet) {
    ASSERT_EQ(VQ_TPHPrintDirection(0, 50, 1), TOLMARIX_OK);
    // The status read comes last, after the head has been prepared and the wait is over. A print
    // that is refused for want of a sheet has therefore already sent all of this.
    const Strings preparation = {Out(0x96, 0x8018, 10),
                                 Out(0x91, 0, 7),
                                 Out(0xB4, 240, 0x2000),
                                 Out(0x9B, 1, 2),
                                 Out(0xC4, 127, 0),
                                 Out(0xC0, 0, 0),
                                 Out(0x87),
                                 Sleep(500),
                                 In(0x51, 4)};

    // No sheet: 16 at once, the head not raised.
    device().status = testing::kNoSheet;
    bus.clear_transcript();
    // The transcript must end with the status read: neither the print request nor any of the
    // closing requests follows a refusal.
    EXPECT_EQ(VQ_TPHPrint(0, 60), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAreArray(preparation));

    // A failed status read counts as no sheet.
    device().status = testing::kSheetPresent;
    // A sheet is present now, so the refusal can only come from the failed read. The fault hits
    // one read and is used up by this print, which lets the next one succeed.
    bus.clear_transcript();
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 60), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAreArray(preparation));

    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 60), TOLMARIX_OK);
    // Image 0 with the direction bit gives 0x80. VQ_TPHPrint takes no mode argument, so the bit
    // comes from the mode stored by the first print.
    EXPECT_THAT(Seen(), ElementsAreArray(
                            Then(Then<std::string>(preparation, {Out(0x88, 0x80, 60)}), kClosing)));
    EXPECT_EQ(head->printed.back().raster, rom_raster);

    // Mode 0 switches it all off again.
    ASSERT_EQ(VQ_TPHPrintDirection(0, 60, 0), TOLMARIX_OK);
    // The sheet is taken away again to show that the check is gone, and the request value 0 shows
    // that the direction bit went with it.
    device().status = testing::kNoSheet;
    EXPECT_EQ(VQ_TPHPrint(0, 60), TOLMARIX_OK);
    EXPECT_EQ(device().prints.back().value, 0);
}

TEST_F(Ptw5Print, RefusedPrintsSendNothingAndLeaveThePrintModeAsItWas) {
    // The motor and the scanner state are tested one after the other, and the motor has to be
    // stopped first so that the second pair of calls meets only the switched-off scanner.
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 10), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_TPHPrintDirection(0, 10, 1), TOLMARIX_MOTOR_RUNNING);
    ASSERT_EQ(VQ_MotorStop(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 10), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_TPHPrintDirection(1, 10, 1), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
    // Both refused calls of VQ_TPHPrintDirection asked for mode 1. The mode must be stored only
    // once a print is accepted, or a refused call would switch on the sheet check for later
    // prints.
    EXPECT_EQ(driver().print_mode, 0u);
}

TEST_F(Ptw5Print, AFailedPrintRequestAnswers4AfterTheHeadIsUpAndTheDelaysSent) {
    FailNth(0x88, false, 1);
    EXPECT_EQ(VQ_TPHPrintDirection(1, 5, 0), TOLMARIX_DEVICE_ERROR);
    const auto seen = Seen();
    // The comparison below steps back four entries from the end, the print request and the three
    // closing ones, which is only valid if that many were sent.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(Strings(seen.end() - 4, seen.end()), Then<std::string>({Out(0x88, 1, 5)}, kClosing));
}

TEST_F(Ptw5Print, FailedPreparationStepsDoNotStopThePrint) {
    // One fault is armed for each of four preparation requests, so all of them fail within the
    // same print and the result is still TOLMARIX_OK.
    for (uint8_t code : {0x96, 0x91, 0x9B, 0xC4}) FailNth(code, false, 1);
    EXPECT_EQ(VQ_TPHPrint(0, 5), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0xB4, false), IsEmpty());  // the load needs its address
    EXPECT_EQ(device().prints.size(), 1u);
}

// ---- the variant description
// ---------------------------------------------------------------------

// A family member that mirrors every image from its stored row's end, keeps one print line count,
// prepares the head with two delays, pauses before printing and checks the sheet in either print.
void DensityOnly(ptw5::Ptw5State&, bool) { ptw5::PTW5_SetTPHDensity(g_density); }
// The description starts as a copy of the PTW5's own and changes only the fields under test, so
// whatever is not set here behaves as on the PTW5.
ptw5::PrintHeadVariant OtherMember() {
    ptw5::PrintHeadVariant v = ptw5::kPtw5PrintHead;
    v.max_rom_lines = v.max_ram_lines = 260;
    v.mirrored_by_class = false;
    v.tells_geometry = false;
    // This replaces the whole preparation, so the variant's prints send the density alone, without
    // the geometry, the flash load or the 0x9B request.
    v.prepare_print = DensityOnly;
    v.head_bdelays = 2;
    v.pause_before_print_ms = 100;
    v.direction_checks_sheet = true;
    v.delays_after_print = false;
    return v;
}

TEST_F(Ptw5Print, AVariantWithoutGeometryKeepsTheLastStoredHeightAndMirrorsFromTheRowEnd) {
    const auto v = OtherMember();
    Picture picture(101, 12, 8, 0x00);  // stride 104: three fill bytes a row
    // All rows are alike, with one white pixel at the left edge. Counted from the end of the
    // 104-byte row, pixel x lands in column 103 - x, so the white pixel marks the shift caused by
    // the fill bytes.
    for (int32_t r = 0; r < 12; ++r)
        for (int32_t x = 0; x < 101; ++x) picture.at(r, x) = x == 0 ? 255 : 0;
    EXPECT_EQ(ptw5::StorePrintImage(driver(), v, ptw5::PrintArea::Ram, Bmp(picture).c_str()),
              TOLMARIX_OK);
    // One announcement of 12 * 24 = 288 bytes is all that goes out. No 0x96 geometry follows, so
    // the height is kept in print_lines alone.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 12 * 24, 0x4000)));
    EXPECT_EQ(driver().print_lines, 12);
    const auto& raster = device().memory.buffer[2];
    for (int c = 0; c < 192; ++c) {
        // A set bit is white. Columns 0 to 2 belong to the fill bytes and those from 104 on lie
        // past the row, and both must come out white so that they print nothing.
        SCOPED_TRACE(c);
        // Pixel 0 (white) lands in column 103, pixels 1 to 100 (black) in 102 down to 3.
        EXPECT_EQ(testing::RasterBit(raster, 11, c), c < 3 || c >= 103);
    }
    // The variant allows 260 lines, so 261 is the smallest height that must be refused.
    Picture tall(8, 261, 1);
    EXPECT_EQ(ptw5::StorePrintImage(driver(), v, ptw5::PrintArea::Rom, Bmp(tall).c_str()),
              TOLMARIX_PRINT_IMAGE);
}

TEST_F(Ptw5Print, AVariantsPrintWithAModeChecksTheSheetAfterItsPause) {
    const auto v = OtherMember();
    device().status = testing::kNoSheet;
    EXPECT_EQ(ptw5::PrintStoredImage(driver(), v, 1, 8, 1), TOLMARIX_NO_SHEET);
    // The two zero delays come from head_bdelays. The 100 ms pause follows the 500 ms wait of the
    // head preparation, and the sheet is read last, even though this same call sets the mode.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC4, 127, 0), Out(0xC0, 0, 0), Out(0xC0, 0, 0), Out(0x87),
                                    Sleep(500), Sleep(100), In(0x51, 4)));
    device().status = testing::kSheetPresent;
    bus.clear_transcript();
    EXPECT_EQ(ptw5::PrintStoredImage(driver(), v, 7, 8, 0), TOLMARIX_OK);
    // Mode 0 drops the head preparation and the sheet check but keeps the pause. Image 7 is sent
    // as 1, and with delays_after_print off only the head-up request closes the print.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC4, 127, 0), Sleep(100), Out(0x88, 1, 8), Out(0x8B)));
}

}  // namespace
}  // namespace tolmarix
