// Storing print images in the RK220K: the requests of the ROM and RAM stores, the raster the
// device receives (mirrored, on the 1728-dot canvas, one line of 216 bytes per line of the file),
// the debug pictures of each step, the refusals before anything is sent, and failed transfers.
#include <gmock/gmock.h>

#include "drivers/rk220k/rk220k_print_head.h"
#include "drivers/shared/print_image.h"
#include "tests/drivers/rk220k_print_head/rk220k_print_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Bit216;
using testing::EightWide;
using testing::In;
using testing::Out;
using testing::Pause;
using testing::Picture;

// Stores pictures with known bits through VQ_TPHSaveData and works out from the picture's own
// formula where its dots must lie in the simulated device's buffer. Area 0 goes to the ROM store
// and buffer 1, a non-zero area to the RAM store and buffer 2. Every test calls OpenScanner first,
// because the simulated scanner behind Buffer and scanner does not exist before it. A good store
// is checked from three sides: the request list, the device's memory, and the bytes per line and
// lines the library records in its state.
constexpr uint16_t kSelector1 = 0x4000;  // wIndex of a count below 65536 for buffer 1
constexpr uint16_t kSelector2 = 0x8000;

// Builds the request list of a ROM store of n bytes: the three requests of one pass twice over,
// then 0x97 and 0x96. Ten lines give n = 10 × 216 = 2160. n is 16 bits wide, so the helper fits
// rasters of at most 303 lines (65448 bytes). The last request has the top bit set beside the line
// length, where the RAM store sends a bare 216.
std::vector<std::string> RomStore(uint16_t n, uint16_t lines) {
    const std::vector<std::string> pass = {Out(0x91, 0x0000, 0x0007), Out(0xB1, n, 0),
                                           Out(0x92, n, kSelector1)};
    return testing::Join({pass, pass,
                          {Out(0x97, n, kSelector1), Out(0x96, 0x8000 | 216, lines)}});
}

class Rk220kPrintStore : public testing::Rk220kPrintTest {};

TEST_F(Rk220kPrintStore, AOneBitImageIsMirroredIntoTheStoredRowsLastColumns) {
    OpenScanner();
    Picture p = EightWide(10);
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(RomStore(2160, 10)));

    const std::vector<uint8_t> raster = Buffer(1);
    ASSERT_EQ(raster.size(), 2160u);
    EXPECT_EQ(Written(), testing::Then(raster, raster));  // sent twice
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 1728; ++c) {
            // Stored rows are 4 bytes: image column x lands in column 31 - x.
            const int x = 31 - c;
            // The 8 pixels land in columns 24 to 31, pixel 0 in column 31. Columns 0 to 23 come
            // from the fill of the stored row and those from 32 on from the canvas; both must read
            // 1.
            const bool expected = x >= 0 && x < 8 ? (x + r) % 3 == 0 : true;
            ASSERT_EQ(Bit216(raster, r, c), expected) << r << " " << c;
        }
    }
    EXPECT_THAT(sim::RomPrintImage(scanner(), raster.size()), ElementsAreArray(raster));
    EXPECT_THAT(state().rom_image_info, ElementsAre(216u, 10u));
    // The device keeps the plain 216, without the top bit that travels with it in request 0x96.
    EXPECT_EQ(scanner().state.print_geometry.rom_bytes_per_line, 216);
    EXPECT_EQ(scanner().state.print_geometry.rom_lines, 10);
    EXPECT_EQ(state().print_bpl, 216u);
}

// Grey levels pack to 1 only above 128 and odd.
uint8_t Level(int32_t x) {
    // 255, 129 and 201 pack to 1. 0 and 128 fail the threshold, and 200 passes it but is even, so
    // both halves of the rule are tried. x must not be negative, since it indexes the table.
    constexpr uint8_t kLevels[] = {255, 0, 129, 200, 128, 201};
    return kLevels[x % 6];
}

TEST_F(Rk220kPrintStore, AnEightBitImageLandsMirroredWithItsFillColumnsWhite) {
    OpenScanner();
    Picture p(99, 3, 8, 0x00);  // stored rows of 100 bytes, one fill byte (black)
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t x = 0; x < 99; ++x) p.at(r, x) = Level(x + r);
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    const std::vector<uint8_t> raster = Buffer(1);
    ASSERT_EQ(raster.size(), 3 * testing::kLine216);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 1728; ++c) {
            // The mirror spans the 100 stored columns, not the 99 of the picture: pixel 0 lands in
            // column 99, pixel 98 in column 1, and the fill byte in column 0. From column 100 on x
            // is negative, and the range test below keeps it away from Level.
            const int x = 99 - c;
            const bool expected =
                x >= 0 && x < 99 ? shared::PrintBit(Level(x + r)) == 1 : true;
            ASSERT_EQ(Bit216(raster, r, c), expected) << r << " " << c;
        }
    }
}

TEST_F(Rk220kPrintStore, AnImageWiderThanTheHeadKeepsItsFirst1728Columns) {
    OpenScanner();
    Picture p(1800, 2, 8);
    // Stripes 7 pixels wide never line up with whole bytes for long, so a shift by a byte shows as
    // well as a shift by a bit.
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t x = 0; x < 1800; ++x) p.at(r, x) = (x / 7 + r) % 2 ? 255 : 0;
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    const std::vector<uint8_t> raster = Buffer(1);
    // Column 0 must show pixel 1727: 1727 / 7 is 246, even, so the bit is 0 in row 0. Had the
    // mirrored row been cut at its other end, pixel 1799 would be there, and 1799 / 7 = 257 would
    // give 1.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 1728; ++c)
            ASSERT_EQ(Bit216(raster, r, c), ((1727 - c) / 7 + r) % 2 == 1) << r << " " << c;
}

TEST_F(Rk220kPrintStore, TheRamStoreWaitsThenSendsTheRasterTwiceAndItsGeometry) {
    OpenScanner();
    Picture p = EightWide(5);
    const std::string path = File(p);
    // Area 7 takes the same path as the 1 used elsewhere. Five lines of 216 bytes make the count
    // of 1080.
    ASSERT_EQ(VQ_TPHSaveData(path.c_str(), 7), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0x92, 1080, kSelector2),
                                    Out(0x92, 1080, kSelector2), Out(0x96, 216, 5)));
    EXPECT_EQ(Buffer(2).size(), 1080u);
    EXPECT_EQ(Written(), testing::Then(Buffer(2), Buffer(2)));
    EXPECT_THAT(state().ram_image_info, ElementsAre(216u, 5u));
    EXPECT_EQ(scanner().state.print_geometry.ram_lines, 5);
    // The same file as the ROM image gives the same raster.
    ASSERT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_OK);
    EXPECT_EQ(Buffer(1), Buffer(2));
}

TEST_F(Rk220kPrintStore, TheRamStoreNeedsTheScannerOnAndTheMotorStill) {
    OpenScanner();
    Picture p = EightWide(5);
    const std::string path = File(p);
    g_motorRunning = 1;
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_MOTOR_RUNNING);
    // The motor flag is still set here, so the answer also fixes the order of the two tests: the
    // scanner's state is looked at before the motor.
    g_scannerOn = 0;
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_SCANNER_OFF);
    // Seen also lists pauses, so an empty list means the refusal comes before the 200 pause that
    // opens a RAM store.
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_FALSE(Exists("ram_a.bmp"));
    // The ROM store has no such test.
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_OK);
}

// The debug pictures: the file as loaded, mirrored, on the canvas, packed.
TEST_F(Rk220kPrintStore, EachStoreWritesAPictureOfEachStep) {
    OpenScanner();
    Picture p = EightWide(10);
    const std::string path = File(p);
    struct Expected {
        const char* suffix;
        uint32_t width;
        uint16_t bits;
    };
    // The 1-bit row of 8 pixels is stored in 4 bytes, hence 32 dots once mirrored. The two middle
    // steps hold one byte per dot, and the last packs the canvas back to one bit.
    const Expected steps[] = {{"_a.bmp", 8, 1}, {"_b.bmp", 32, 8}, {"_c.bmp", 1728, 8},
                              {"_d.bmp", 1728, 1}};
    for (const auto& [area, prefix] : {std::pair{0u, "rom"}, {1u, "ram"}}) {
        ASSERT_EQ(VQ_TPHSaveData(path.c_str(), area), TOLMARIX_OK);
        for (const Expected& e : steps) {
            const std::string name = std::string(prefix) + e.suffix;
            SCOPED_TRACE(name);
            const std::vector<uint8_t> file = testing::ReadFile(dir.file(name));
            ASSERT_GT(file.size(), 54u);
            EXPECT_EQ(testing::Le32At(file, 18), e.width);
            EXPECT_EQ(testing::Le32At(file, 22), 10u);
            EXPECT_EQ(testing::Le16At(file, 28), e.bits);
            // In a BMP header offsets 18, 22 and 28 hold width, height and bits per pixel, and
            // offset 38 the horizontal pixels per metre.
            EXPECT_EQ(testing::Le32At(file, 38), 3790u);
        }
    }
}

TEST_F(Rk220kPrintStore, APictureThatCannotBeWrittenIsSkipped) {
    OpenScanner();
    // A directory of that name makes opening the file for writing fail, while the pictures before
    // and after it can still be written.
    std::filesystem::create_directory(dir.file("rom_b.bmp"));
    Picture p = EightWide(10);
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(RomStore(2160, 10)));
    EXPECT_TRUE(Exists("rom_a.bmp"));
    EXPECT_TRUE(Exists("rom_c.bmp"));
    EXPECT_TRUE(Exists("rom_d.bmp"));
}

// Files the stores refuse, with nothing sent.
TEST_F(Rk220kPrintStore, UnusableFilesAreRefusedWithNothingSent) {
    OpenScanner();
    // Two depths the stores do not take, and a picture one line over the limit.
    Picture grey16(8, 4, 16), grey4(8, 4, 4), tall(8, rk220k::kMostPrintLines + 1, 1);
    const std::string p16 = File(grey16, "p16.bmp"), p4 = File(grey4, "p4.bmp"),
                      ptall = File(tall, "tall.bmp");
    for (uint32_t area : {0u, 1u}) {
        SCOPED_TRACE(area);
        EXPECT_EQ(VQ_TPHSaveData(p16.c_str(), area), TOLMARIX_PRINT_IMAGE);
        EXPECT_EQ(VQ_TPHSaveData(p4.c_str(), area), TOLMARIX_PRINT_IMAGE);
        EXPECT_EQ(VQ_TPHSaveData(dir.file("missing.bmp").c_str(), area), TOLMARIX_FILE_ERROR);
        EXPECT_EQ(VQ_TPHSaveData(ptall.c_str(), area), TOLMARIX_PRINT_IMAGE);
    }
    EXPECT_EQ(VQ_TPHSaveData(nullptr, 0), TOLMARIX_FILE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre());
    EXPECT_TRUE(Written().empty());
    EXPECT_THAT(state().rom_image_info, ElementsAre(0u, 0u));
}

TEST_F(Rk220kPrintStore, TheTallestImageFillsThePrintArea) {
    OpenScanner();
    Picture tallest(8, rk220k::kMostPrintLines, 1);
    ASSERT_EQ(VQ_TPHSaveData(File(tallest).c_str(), 0), TOLMARIX_OK);
    EXPECT_LE(Buffer(1).size(), kRomPrintAreaBytes);
    // One more line of 216 bytes would not fit, so kMostPrintLines is exactly the print area
    // divided by the line length, rounded down.
    EXPECT_GT(Buffer(1).size() + 216, kRomPrintAreaBytes);
}

TEST_F(Rk220kPrintStore, A16BitFileLeavesNoPictureBehind) {
    OpenScanner();
    Picture grey16(8, 4, 16);
    EXPECT_EQ(VQ_TPHSaveData(File(grey16).c_str(), 0), TOLMARIX_PRINT_IMAGE);
    // The depth is refused before even the first debug picture, the file as loaded, is written.
    EXPECT_FALSE(Exists("rom_a.bmp"));
}

TEST_F(Rk220kPrintStore, AFailedRomStoreKeepsTheOldGeometry) {
    OpenScanner();
    Picture p = EightWide(10);
    sim::Fault f;
    f.match.op = sim::Op::Write;
    f.nth = 2;
    bus.inject(f);
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_DEVICE_ERROR);
    // Nothing was stored since the open, so the old geometry is 0 and 0. It may change only after
    // the whole store has succeeded.
    EXPECT_THAT(state().rom_image_info, ElementsAre(0u, 0u));
    EXPECT_EQ(scanner().state.memory.programs, 0);
}

}  // namespace
}  // namespace tolmarix
