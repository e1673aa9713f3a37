// Storing print images in the RK220: a BMP file as the ROM image in flash or as the RAM image,
// and a record the caller hands over as the RAM image.
#include <fstream>

#include "drivers/rk220/rk220_print.h"
#include "print_head_fixture.h"

namespace tolmarix {
namespace {

using namespace testing::print_head_names;

// The tests store a known pattern through the public calls and read it back from the simulated
// device, either from the flash contents or from Buffer(2), the RAM image. Both routes must give
// the same raster of 260 lines of 24 bytes, mirrored and filled with white, so one checker serves
// them all. Refusals and failures are judged by the answer together with how many requests were
// sent.
class Rk220PrintStore : public testing::PrintHeadTest {
protected:
    // A 192 × 100 grey picture: black where (x + row) is a multiple of 5, white elsewhere.
    static Picture Pattern(int32_t width = 192, int32_t height = 100) {
        // The black diagonals move one dot left per row (row 0 has them at 0, 5, 10, row 1 at 4,
        // 9, 14), so a raster that is only mirrored wrongly or only upside down cannot match.
        Picture p(width, height, 8);
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x) p.at(r, x) = (x + r) % 5 == 0 ? 0 : 255;
        return p;
    }
    // The pattern's raster as the head must print it: column x at 191 - x, rows below white.
    static void ExpectPatternRaster(std::span<const uint8_t> raster, int32_t height = 100) {
        // A fatal assertion leaves only this helper, not the test that called it. Here it keeps
        // the loops below from reading past the end of a short raster.
        ASSERT_EQ(raster.size(), kRasterBytes);
        // All 260 lines are checked whatever the picture's height, because the lines below it must
        // have been filled with white.
        for (int r = 0; r < 260; ++r)
            for (int x = 0; x < 192; ++x) {
                const bool white = r >= height || (x + r) % 5 != 0;
                // A set bit is white. The black dot at x 0 of row 0, for example, is expected as a
                // clear bit in column 191.
                ASSERT_EQ(RasterBit(raster, r, 191 - x), white) << "row " << r << " x " << x;
            }
    }
    // Header fields of a file written by the library, changed in place.
    static void Patch(const std::string& path, size_t at, std::vector<uint8_t> bytes) {
        // Opening for input and output keeps the existing content; output alone would empty the
        // file and lose the header and pixels around the patched bytes.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(Rk220PrintStore, RomStoreProgramsTheRasterIntoFlashAtTheImageAddress) {
    auto& fw = OpenPrinter();
    Picture p = Pattern();
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    // The order matters: flash address and length go first, then the transfer request with its
    // bulk data, and 0x97 comes last, once the data is in the device.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB1, 6240, 0),
                                    Out(0x92, 6240, 0x4000), Out(0x97, 6240, 0x4000)));
    const auto written = Written();
    ExpectPatternRaster(written);
    EXPECT_EQ(fw.state.memory.data_length, kRasterBytes);
    EXPECT_EQ(fw.state.memory.programs, 1);
    const auto rom = sim::RomPrintImage(fw, kRasterBytes);
    // Compares the flash contents with the bytes sent, so programming must neither shift nor cut
    // the raster.
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), written.begin(), written.end()));
}

TEST_F(Rk220PrintStore, AnyOtherAreaStoresTheRasterAsTheRamImage) {
    // 1 and 7 stand for every nonzero area: only 0 selects the flash. The RAM route needs a single
    // request, with index 0x8000 in place of 0x4000, and no programming step.
    for (const uint32_t area : {1u, 7u}) {
        SCOPED_TRACE(area);
        OpenPrinter();
        Picture p = Pattern(192, 260);
        ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), area), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 6240, 0x8000)));
        ExpectPatternRaster(Buffer(2), 260);
        EXPECT_EQ(Written(), Buffer(2));
    }
}

TEST_F(Rk220PrintStore, OneBitFilePrintsAsItsPaletteShowsIt) {
    OpenPrinter();
    Picture p(192, 3, 1, 0x00);
    for (int x = 0; x < 192; ++x) p.set_bit(1, x, x % 7 == 0);
    const std::string path = File(p);
    // The palette follows the 14-byte file header and the 40-byte info header, hence offset 54,
    // with four bytes per entry. Swapping the entries catches code that takes a set bit for white
    // without looking at the palette.
    Patch(path, 54, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0});  // palette inverted: 0 white, 1 black
    ASSERT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_OK);
    const auto& raster = Buffer(2);
    ASSERT_EQ(raster.size(), kRasterBytes);
    for (int x = 0; x < 192; ++x) {
        ASSERT_EQ(RasterBit(raster, 0, 191 - x), true);
        // The set bits at x 0, 7, 14 and so on must now print black, and the untouched bits of row
        // 0 white.
        ASSERT_EQ(RasterBit(raster, 1, 191 - x), x % 7 != 0) << "x " << x;
    }
}

TEST_F(Rk220PrintStore, NarrowFileLeavesItsFillBytesOffThePrint) {
    // 190 grey pixels: stored rows of 192 bytes whose two fill bytes are 0 (black).
    OpenPrinter();
    Picture p(190, 1, 8, 0x00);
    // Only the 190 real pixels turn white. The two fill bytes keep the 0 given to the constructor
    // and would appear as black dots if they were taken for pixels.
    for (int x = 0; x < 190; ++x) p.at(0, x) = 255;
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 1), TOLMARIX_OK);
    for (int column = 0; column < 192; ++column)
        EXPECT_TRUE(RasterBit(Buffer(2), 0, column)) << "column " << column;
}

TEST_F(Rk220PrintStore, UnusableFilesAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        int32_t width, height, bits;
        size_t at;                     // header bytes changed, when any
        std::vector<uint8_t> bytes;
        int expected;
    };
    // Patched header values are little-endian: F8 FF FF FF at the height is -8, A0 86 01 00 is
    // 100000 rows, and FF FF FF 7F at the width is 2147483647. The last two must be refused
    // without reading or allocating by the claimed size. The size cases lie one past the limits of
    // 192 dots and 260 lines.
    const Case cases[] = {
        {"193 dots", 193, 10, 8, 0, {}, TOLMARIX_PRINT_IMAGE},
        {"261 lines", 8, 261, 8, 0, {}, TOLMARIX_PRINT_IMAGE},
        {"4 bits", 8, 8, 4, 0, {}, TOLMARIX_PRINT_IMAGE},
        {"24 bits", 8, 8, 24, 0, {}, TOLMARIX_PRINT_IMAGE},
        {"top-down rows", 8, 8, 8, 22, {0xF8, 0xFF, 0xFF, 0xFF}, TOLMARIX_PRINT_IMAGE},
        {"width 0", 8, 8, 8, 18, {0, 0, 0, 0}, TOLMARIX_PRINT_IMAGE},
        {"rows the file lacks", 8, 8, 8, 22, {0xA0, 0x86, 0x01, 0}, TOLMARIX_PRINT_IMAGE},
        {"huge width", 8, 8, 8, 18, {0xFF, 0xFF, 0xFF, 0x7F}, TOLMARIX_PRINT_IMAGE},
        {"compressed", 8, 8, 8, 30, {1, 0, 0, 0}, TOLMARIX_PRINT_IMAGE},
        {"not a BMP", 8, 8, 8, 0, {'X', 'Y'}, TOLMARIX_PRINT_IMAGE},
    };
    OpenPrinter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const uint32_t area : {0u, 1u}) {
            Picture p(c.width, c.height, c.bits, 0x11);
            const std::string path = File(p);
            // The offset cannot tell whether a patch is wanted, since 0 is a real offset in the
            // "not a BMP" case; an empty byte list means no patch.
            if (!c.bytes.empty()) Patch(path, c.at, c.bytes);
            bus.clear_transcript();
            EXPECT_EQ(VQ_TPHSaveData(path.c_str(), area), c.expected);
            EXPECT_THAT(Seen(), IsEmpty());
        }
    }
    // The signature is right but the file ends inside the header. A file that opens but cannot be
    // used gives TOLMARIX_PRINT_IMAGE, one that cannot be opened gives TOLMARIX_FILE_ERROR.
    testing::WriteFile(dir.file("short.bmp"), {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(VQ_TPHSaveData(dir.file("short.bmp").c_str(), 0), TOLMARIX_PRINT_IMAGE);
    for (const std::string& path : {dir.file("missing.bmp"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_FILE_ERROR);
    }
    EXPECT_EQ(VQ_TPHSaveData(nullptr, 0), TOLMARIX_FILE_ERROR);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Rk220PrintStore, RomStoreStopsAtTheFirstFailedStep) {
    struct Case {
        uint8_t code;  // 0: the bulk transfer
        size_t requests;
    };
    // Each count includes the failed request itself. The bulk transfer is not counted and runs
    // after 0x92, so its failure also leaves three requests, with 0x97 never sent.
    const Case cases[] = {{0x91, 1}, {0xB1, 2}, {0x92, 3}, {0, 3}, {0x97, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto& fw = OpenPrinter();
        Picture p = Pattern();
        const std::string path = File(p);
        if (c.code != 0) {
            FailNth(c.code, false, 1);
        } else {
            sim::Fault fault;
            fault.match.op = sim::Op::Write;
            bus.inject(fault);
        }
        EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(Seen().size(), c.requests);
        // Holds in every case, even when 0x97 itself fails: flash is never programmed after a
        // failed step.
        EXPECT_EQ(fw.state.memory.programs, 0);
    }
}

TEST_F(Rk220PrintStore, RamStoreAnswersAFailedRequestOrTransfer) {
    OpenPrinter();
    Picture p = Pattern();
    const std::string path = File(p);
    FailNth(0x92, false, 1);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_DEVICE_ERROR);
    // A refused request must stop the data as well: no bulk bytes may go out. The fault injected
    // next lets the request through and fails the transfer instead.
    EXPECT_THAT(Written(), IsEmpty());
    sim::Fault fault;
    fault.match.op = sim::Op::Write;
    bus.inject(fault);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220PrintStore, HandedOverRecordIsStoredTopLineFirstAndReleased) {
    // Ownership passes with the call, so the test must not touch or free the record afterwards.
    OpenPrinter();
    // The record's first line is the top of what it shows; it becomes the raster's first line.
    ScanImage* image = Pattern(192, 100).handed_over();
    EXPECT_EQ(VQ_TPHSaveRAMBuf(image), TOLMARIX_OK);  // the sanitizer run sees a leak or reuse
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 6240, 0x8000)));
    ExpectPatternRaster(Buffer(2));
}

TEST_F(Rk220PrintStore, HandedOverRecordThatCannotPrintIsReleasedWithNothingSent) {
    struct Case {
        const char* what;
        int32_t width, height, bits;
        bool data;
        int expected;
    };
    // The 24-bit record is only 64 dots wide, within the limit, so its depth alone is the reason
    // for the refusal.
    const Case cases[] = {
        {"193 dots", 193, 10, 8, true, TOLMARIX_PRINT_IMAGE},
        {"261 lines", 192, 261, 8, true, TOLMARIX_PRINT_IMAGE},
        {"4 bits", 192, 10, 4, true, TOLMARIX_PRINT_IMAGE},
        {"24 bits", 64, 10, 24, true, TOLMARIX_PRINT_IMAGE},
        {"width 0", 0, 10, 8, true, TOLMARIX_PRINT_IMAGE},
        {"no data", 192, 10, 8, false, TOLMARIX_NO_IMAGE_DATA},
    };
    OpenPrinter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture is built with at least one column, and the width of 0 is then set in the
        // record alone.
        ScanImage* image = Picture(std::max(c.width, 1), c.height, c.bits).handed_over();
        image->width = c.width;
        if (!c.data) {
            std::free(image->data);
            // Cleared because the call still releases the record, and a pointer left here would be
            // freed twice.
            image->data = nullptr;
        }
        EXPECT_EQ(VQ_TPHSaveRAMBuf(image), c.expected);
        EXPECT_THAT(Seen(), IsEmpty());
    }
    EXPECT_EQ(VQ_TPHSaveRAMBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
}

TEST_F(Rk220PrintStore, HandedOverRecordIsReleasedWhenTheDeviceFails) {
    OpenPrinter();
    FailNth(0x92, false, 1);
    // Each call gets a record of its own, since the first one is gone even though its request
    // failed. The second call fails later, in the bulk transfer, and must release its record too.
    EXPECT_EQ(VQ_TPHSaveRAMBuf(Pattern().handed_over()), TOLMARIX_DEVICE_ERROR);
    sim::Fault fault;
    fault.match.op = sim::Op::Write;
    bus.inject(fault);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(Pattern().handed_over()), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
