// The RK370XE's print images: a BMP file expanded without mirroring, placed at a column of the
// 1728-dot rows, packed to 216 bytes a line and stored twice in the ROM or the RAM area, with
// the pictures of each step left in the current directory.
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/rk370xe/rk370xe_print_store.h"
#include "drivers/shared/print_image_buffer.h"
#include "tests/drivers/rk370xe_print/rk370xe_print_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::HeadDot;
using testing::kRk370xeLine;
using testing::Le16At;
using testing::Le32At;
using testing::Out;
using testing::Pause;
using testing::Picture;
using testing::ReadFile;
using testing::Strings;
using Bytes = std::vector<uint8_t>;

// Checks what the print stores send, keep and leave behind. A typical test builds a Picture,
// writes it as a BMP with File, hands the path to VQ_TPHSaveData or to one of the driver's own
// entries, and then compares the requests in Seen, the bytes the simulated device holds, the
// geometry in driver and device, and the pictures in dir. Input goes to the separate files
// directory, so it never mixes with the pictures a store leaves. Two tests skip the files and run
// single steps on records in memory.
class Rk370xePrintStore : public testing::Rk370xePrintTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it moves into dir; a store run before that would
        // leave its pictures in the previous directory.
        Rk370xePrintTest::SetUp();
        OpenPrinter();
    }
    // Width and depth of a picture the store left, or nothing.
    std::optional<std::pair<uint32_t, uint32_t>> PictureShape(const std::string& name) {
        const Bytes file = ReadFile(dir.file(name));
        // A BMP's file and info headers take 54 bytes together, with the width at offset 18 and
        // the bits per pixel at 28. Anything shorter counts as no picture, which the tests also
        // use to show that a store wrote none.
        if (file.size() < 54) return std::nullopt;
        return std::make_pair(Le32At(file, 18), Le16At(file, 28));
    }
};

// A value at 8 bits that packs to 1 (above 128 and odd) or 0, by pixel.
uint8_t Grey(int row, int x) { return (x * 7 + row) % 3 == 0 ? 0x81 : 0x80; }
// Clear where x + row is a multiple of 4: columns 0, 4, 8 in row 0 but 3, 7, 11 in row 1. The
// shift from row to row makes a raster that is displaced by a column or has its rows swapped fail
// the comparison.
bool Bit(int row, int x) { return (x * 5 + row) % 4 != 0; }

struct ColumnCase {
    const char* name;
    int32_t bits;
    int32_t width;
    uint32_t column;
    // Rows are filled up to a multiple of 4 bytes at the source depth: 100 one-bit pixels become
    // 128, 101 eight-bit pixels become 104.
    int32_t expanded;  // the width after the expansion
    // The source pixel a dot shows: the expanded column it comes from (nothing: white).
    std::function<std::optional<int>(int dot)> source;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in failures; without
// it the parameter would appear as raw bytes.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class PlacedAtAColumn : public Rk370xePrintStore,
                        public ::testing::WithParamInterface<ColumnCase> {};

// The image lands unmirrored from the column on; what lies past its width (the expansion's
// padding, the canvas) is white, and so prints as 1.
TEST_P(PlacedAtAColumn, DotsShowTheImageFromTheColumnOnUnmirrored) {
    const ColumnCase& c = GetParam();
    constexpr int kRows = 3;
    Picture p(c.width, kRows, c.bits);
    for (int r = 0; r < kRows; ++r)
        for (int x = 0; x < c.width; ++x) {
            if (c.bits == 1)
                p.set_bit(r, x, Bit(r, x));
            else
                p.at(r, x) = Grey(r, x);
        }
    // The path string returned by File is a temporary that lives until the end of this full
    // expression, so the pointer is valid for the whole call.
    ASSERT_EQ(rk370xe::RK370XE_SaveRomImageFromBmp(File(p).c_str(), c.column), TOLMARIX_OK);
    const Bytes rom = RomFlash(kRows * kRk370xeLine);
    for (int r = 0; r < kRows; ++r)
        for (int dot = 0; dot < 1728; ++dot) {
            const std::optional<int> x = c.source(dot);
            // The order matters: a dot without a source is settled before x is dereferenced, and
            // padding before the pattern is consulted. With 100 one-bit pixels at column 0, dot
            // 110 maps to x = 110, past the width, so 1 is expected although Bit is defined there
            // too.
            const bool expected = !x || *x >= c.width || (c.bits == 1 ? Bit(r, *x) : Grey(r, *x) == 0x81);
            ASSERT_EQ(HeadDot(rom, r, dot), expected) << "row " << r << " dot " << dot;
        }
    // The four pictures follow the steps: the source at its own width and depth, the expansion to
    // 8 bits, the 1728-dot canvas still at 8 bits, and the packed 1-bit rows.
    EXPECT_EQ(PictureShape("rom_a.bmp"), std::make_pair(uint32_t(c.width), uint32_t(c.bits)));
    EXPECT_EQ(PictureShape("rom_b.bmp"), std::make_pair(uint32_t(c.expanded), 8u));
    EXPECT_EQ(PictureShape("rom_c.bmp"), std::make_pair(1728u, 8u));
    EXPECT_EQ(PictureShape("rom_d.bmp"), std::make_pair(1728u, 1u));
}

// For an image that starts at column and may run off the right end. From(1700, 128) maps dot 1700
// to 0 and dot 1727 to 27, so 28 columns remain; From(1728, 100) gives no dot a source.
std::function<std::optional<int>(int)> From(int column, int expanded) {
    return [column, expanded](int dot) -> std::optional<int> {
        const int x = dot - column;
        if (x < 0 || x >= expanded) return std::nullopt;
        return x;
    };
}
// For images wider than the head, where the left side is lost. An expanded width of 2000 maps dot
// 0 to 272 and dot 1727 to 1999.
std::function<std::optional<int>(int)> LastOf(int expanded) {
    return [expanded](int dot) -> std::optional<int> { return dot + expanded - 1728; };
}

// In the last case the 16 padding columns count as part of the row: dot 0 shows pixel 288, and
// dots 1712 to 1727 fall on 2000 to 2015 and stay white.
INSTANTIATE_TEST_SUITE_P(
    Images, PlacedAtAColumn,
    ::testing::Values(ColumnCase{"OneBit100AtColumn0", 1, 100, 0, 128, From(0, 128)},
                      ColumnCase{"EightBit101GetsThreeWhiteColumns", 8, 101, 0, 104, From(0, 104)},
                      ColumnCase{"OneBit100AtColumn1700KeepsIts28First", 1, 100, 1700, 128,
                                 From(1700, 128)},
                      ColumnCase{"EightBit100AtColumn300", 8, 100, 300, 100, From(300, 100)},
                      ColumnCase{"Column1728IsAllWhite", 8, 100, 1728, 100, From(1728, 100)},
                      ColumnCase{"EightBit2000KeepsItsLast1728WhateverTheColumn", 8, 2000, 500,
                                 2000, LastOf(2000)},
                      ColumnCase{"OneBit2000KeepsTheLast1728OfItsPaddedRow", 1, 2000, 0, 2016,
                                 LastOf(2016)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk370xePrintStore, ARomImageOf100LinesGoesOutTwiceThenItsGeometry) {
    Picture p(100, 100, 1, 0xFF);
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    // 21600 is 100 lines of 216 bytes. The 0x80D8 sent with 0x96 below is 216 with bit 15 set; a
    // RAM image sends the plain 216.
    const Strings pass = {Out(0x91, 0, 7), Out(0xB1, 21600, 0), Out(0x92, 21600, 0x4000)};
    EXPECT_THAT(Seen(), ::testing::ElementsAreArray(testing::Join(
                            {pass, pass, {Out(0x97, 21600, 0x4000), Out(0x96, 0x80D8, 100)}})));
    const Bytes raster = RomFlash(21600);
    EXPECT_EQ(Written(), testing::Then(raster, raster));
    // The driver's record and the device's must agree, because later prints take their line length
    // and line count from the driver's copy.
    EXPECT_EQ(rk370().print_geometry.rom_bytes_per_line, 216);
    EXPECT_EQ(rk370().print_geometry.rom_lines, 100);
    EXPECT_EQ(scanner().state.print_geometry.rom_bytes_per_line, 216);
    EXPECT_EQ(scanner().state.print_geometry.rom_lines, 100);
}

TEST_F(Rk370xePrintStore, ARamImageNeedsTheScannerOnAndTheMotorStoppedAndGoesOutTwice) {
    Picture p(100, 100, 8, 0xFF);
    const std::string path = File(p);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_OK);
    const Strings pass = {Out(0x92, 21600, 0x8000)};
    // Unlike the ROM store, no 0x91 or 0xB1 precedes the data, and the index is 0x8000 instead of
    // 0x4000.
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), pass[0], pass[0], Out(0x96, 216, 100)));
    EXPECT_EQ(scanner().state.memory.buffer[2].size(), 21600u);
    EXPECT_EQ(rk370().print_geometry.ram_bytes_per_line, 216);
    EXPECT_EQ(rk370().print_geometry.ram_lines, 100);
    EXPECT_TRUE(PictureShape("ram_d.bmp").has_value());
    EXPECT_FALSE(PictureShape("rom_a.bmp").has_value());

    // The successful store above left this picture. It has to go first, or the check after the
    // refusals would find the old one.
    std::filesystem::remove(dir.file("ram_a.bmp"));
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_MOTOR_RUNNING);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    // The value 5 meets the same guard as a RAM store, while 0 succeeds below with the scanner
    // still off.
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 5), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_FALSE(PictureShape("ram_a.bmp").has_value());  // the file was not opened
    // The ROM image is stored with the scanner off.
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_OK);
}

// The pictures are the store's by-products: one that cannot be written costs nothing, and a
// file that does not load leaves none.
TEST_F(Rk370xePrintStore, PicturesThatCannotBeWrittenDoNotStopTheStore) {
    // Directories that already bear the pictures' names keep files from being created there.
    for (const char* name : {"rom_a.bmp", "rom_b.bmp", "rom_c.bmp", "rom_d.bmp"})
        std::filesystem::create_directory(dir.file(name));
    Picture p(40, 10, 8, 0xFF);
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    EXPECT_EQ(rk370().print_geometry.rom_lines, 10);

    EXPECT_EQ(VQ_TPHSaveData(files.file("missing.bmp").c_str(), 1), TOLMARIX_FILE_ERROR);
    EXPECT_FALSE(PictureShape("ram_a.bmp").has_value());
}

// Images the device's print area cannot take, or the head's rows cannot place, are refused
// before anything is sent; the geometry keeps its pair.
TEST_F(Rk370xePrintStore, UnusableImagesAndColumnsAreRefusedWithNothingSent) {
    // A copy, so the comparison after the refusals is against the old values.
    const auto before = rk370().print_geometry;
    // The limit applies to the 216-byte rows, not to the 8-pixel source: 910 lines make 196560
    // bytes and are taken, 911 make 196776 and are refused.
    Picture fits(8, 910, 8, 0xFF), too_long(8, 911, 8, 0xFF), deep(8, 4, 4);
    const std::string too_long_path = File(too_long, "long.bmp");
    EXPECT_EQ(VQ_TPHSaveData(too_long_path.c_str(), 0), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(VQ_TPHSaveData(File(deep, "deep.bmp").c_str(), 0), TOLMARIX_PRINT_IMAGE);
    // Column 1728 is still accepted and gives an all-white image; 1729 is the first one refused.
    // The same file is stored at column 0 below, so the column alone is the cause.
    EXPECT_EQ(rk370xe::RK370XE_SaveRomImageFromBmp(File(fits, "fits.bmp").c_str(), 1729),
              TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rk370xe::RK370XE_SaveRamImageFromBmp(too_long_path.c_str(), 0),
              TOLMARIX_PRINT_IMAGE);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(rk370().print_geometry, before);
    EXPECT_EQ(rk370xe::RK370XE_SaveRomImageFromBmp(files.file("fits.bmp").c_str(), 0),
              TOLMARIX_OK);
    EXPECT_EQ(rk370().print_geometry.rom_lines, 910);
}

// ---- the steps by themselves -----------------------------------------------------------------

TEST_F(Rk370xePrintStore, TheStepsRefuseRecordsTheyCannotTake) {
    ScanImage no_data{8, 8, 8, nullptr};
    EXPECT_EQ(rk370xe::RK370XE_ExpandTo8Bit(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk370xe::RK370XE_ExpandTo8Bit(&no_data), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk370xe::RK370XE_PadTo1728(&no_data, 0), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk370xe::RK370XE_PackHeadBits(&no_data), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk370xe::RK370XE_PadTo384(&no_data), TOLMARIX_NO_IMAGE_DATA);

    // Two rows of eight 4-bit pixels, 8 bytes in all: the data is present, so the refusal comes
    // from the depth.
    shared::OwnedPrintRecord four;
    four.image = {8, 2, 4, static_cast<uint8_t*>(std::calloc(8, 1))};
    EXPECT_EQ(rk370xe::RK370XE_ExpandTo8Bit(&four.image), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(rk370xe::RK370XE_PadTo1728(&four.image, 0), TOLMARIX_PRINT_IMAGE);
    shared::OwnedPrintRecord grey;
    grey.image = {400, 2, 8, static_cast<uint8_t*>(std::calloc(800, 1))};
    EXPECT_EQ(rk370xe::RK370XE_PadTo1728(&grey.image, 1729), TOLMARIX_OUT_OF_RANGE);
    // 400 columns do not fit in 384. Unlike the 1728-dot step, this one refuses a wider image
    // instead of keeping its right side, and the record stays as it was.
    EXPECT_EQ(rk370xe::RK370XE_PadTo384(&grey.image), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(grey.image.width, 400);
}

TEST_F(Rk370xePrintStore, TheOtherStepsWorkOn8BitRecords) {
    shared::OwnedPrintRecord r;
    r.image = {4, 2, 8, static_cast<uint8_t*>(std::malloc(8))};
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(r.image.data, rows, 8);
    // The margin row is white and goes before the image, so the raster grows from 8 to 12 bytes;
    // the data pointer is read afresh after each step.
    ASSERT_EQ(rk370xe::RK370XE_AddTopMargin(&r.image, 1), TOLMARIX_OK);
    EXPECT_EQ(r.image.height, 3);
    EXPECT_THAT(Bytes(r.image.data, r.image.data + 12),
                ElementsAre(255, 255, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8));
    // Half a turn reverses the whole raster, which moves the white row from the top to the bottom.
    ASSERT_EQ(rk370xe::RK370XE_RotateImage(180, &r.image), TOLMARIX_OK);
    EXPECT_THAT(Bytes(r.image.data, r.image.data + 12),
                ElementsAre(8, 7, 6, 5, 4, 3, 2, 1, 255, 255, 255, 255));
    EXPECT_EQ(rk370xe::RK370XE_RotateImage(45, &r.image), TOLMARIX_OUT_OF_RANGE);
    // The four pixels move to columns 380 to 383 of the first row, with white before them. That
    // they still read 8, 7, 6, 5 shows the refused 45-degree turn changed nothing there.
    ASSERT_EQ(rk370xe::RK370XE_PadTo384(&r.image), TOLMARIX_OK);
    EXPECT_EQ(r.image.width, 384);
    EXPECT_EQ(r.image.data[379], 255);
    EXPECT_THAT(Bytes(r.image.data + 380, r.image.data + 384), ElementsAre(8, 7, 6, 5));
}

// The padded ROM store: expanded, against the right end of 384-dot rows, 48 bytes a line.
TEST_F(Rk370xePrintStore, ThePaddedRomStoreLaysTheImageAgainstTheRightEndOf384Dots) {
    Picture p(8, 5, 8, 0x00);
    ASSERT_EQ(rk370xe::RK370XE_SaveRomImagePadded(File(p).c_str()), TOLMARIX_OK);
    // 384 dots are 48 bytes, 0x30, sent with bit 15 set as for the other ROM store; five such
    // lines give the 240 bytes below.
    EXPECT_THAT(Seen(), Contains(Out(0x96, 0x8030, 5)));
    EXPECT_THAT(Seen(), Contains(Out(0x97, 240, 0x4000)));
    const Bytes rom = RomFlash(48);
    EXPECT_EQ(rom[46], 0xFF);
    EXPECT_EQ(rom[47], 0x00);  // the eight black pixels in the last byte
    EXPECT_EQ(rk370().print_geometry.rom_bytes_per_line, 48);
    FailRequest(0x97, false);
    EXPECT_EQ(rk370xe::RK370XE_SaveRomImagePadded(File(p).c_str()), TOLMARIX_DEVICE_ERROR);
}

// The RAM store without the 1728-dot rows: lines of the expanded width, sent once.
TEST_F(Rk370xePrintStore, TheSecondRamStoreSendsTheExpandedImageOnce) {
    Picture p(40, 5, 8, 0x00);
    ASSERT_EQ(rk370xe::RK370XE_SaveRamImageFromBmp2(File(p).c_str()), TOLMARIX_OK);
    // 40 dots pack to 5 bytes, and the line is filled to 8, so five lines make 40 bytes. The 40
    // here is that byte count, not the picture's width.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 40, 0x8000), Out(0x96, 8, 5)));
    EXPECT_EQ(Written().size(), 40u);
    EXPECT_EQ(rk370().print_geometry.ram_bytes_per_line, 8);
    EXPECT_EQ(rk370xe::RK370XE_SaveRamImageFromBmp2(files.file("none.bmp").c_str()),
              TOLMARIX_FILE_ERROR);
    // With the data request failing, the store must report the device error and not the success of
    // the call before.
    FailRequest(0x92, false);
    EXPECT_EQ(rk370xe::RK370XE_SaveRamImageFromBmp2(File(p).c_str()), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
