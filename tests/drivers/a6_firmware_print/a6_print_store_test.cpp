// Storing the A6's print images: always mirrored within the image's own stored row, at most
// 192 × 260 pixels, the device told nothing of their size, the print lines following the last
// store.
#include "drivers/a6/a6_print.h"
#include "drivers/a6_firmware_print/a6_device_memory_fixture.h"
#include "drivers/ptw5_firmware_print/print_raster.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Out;
using testing::Picture;
using testing::RandomPicture;

// The A6 mirrors every image within its own stored row (the row's far end at column 0).
Bytes ExpectedRaster(Picture& p) { return testing::ExpectedRaster(p, testing::RasterMirror::StoredRow); }

// Stores bitmaps through VQ_TPHSaveData and compares the raster the simulated device ends up with
// against one computed from the same picture. Image 0 passes through a buffer into flash at
// 0x70000, while image 1 stays in buffer 2. A raster row is 24 bytes for 192 dots, the leftmost
// dot in the highest bit, and a set bit is white. The driver's print_lines is the state that
// outlasts a store, so the refusal and failure tests check it too.
class A6PrintStore : public testing::A6DeviceMemoryTest {};

struct Shape {
    int32_t width, height, bits;
};

void PrintTo(const Shape& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "width", c.width, "height", c.height, "bits", c.bits);
}

class A6PrintRaster : public A6PrintStore, public ::testing::WithParamInterface<Shape> {};

TEST_P(A6PrintRaster, BothAreasHoldTheMirroredPackedImage) {
    const auto [width, height, bits] = GetParam();
    Picture p = RandomPicture(width, height, bits, static_cast<uint32_t>(width * 7 + bits));
    const Bytes expected = ExpectedRaster(p);
    // The largest raster is 260 rows of 24 bytes, 6240 in all, so the length fits the request's
    // first 16-bit word. The second word selects the buffer, 0x2000 for buffer 1 and 0x4000 for
    // buffer 2.
    const auto n = static_cast<uint16_t>(expected.size());

    ASSERT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), 0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB1, n, 0), Out(0x92, n, 0x2000),
                                    Out(0x97, n, 0x2000)));
    EXPECT_EQ(Flash(0x70000, n), expected);

    bus.clear_transcript();
    ASSERT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), 1), TOLMARIX_OK);
    // The RAM image needs neither an address nor a program request, only the write into its
    // buffer.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, n, 0x4000)));
    EXPECT_EQ(device().memory.buffer[2], expected);
    EXPECT_EQ(driver().family.print_lines, height);
}

// The widths cover rows with and without padding: 101 pixels at 8 bits take 104 bytes, 100 take
// exactly 100, and 7 pixels at 1 bit take 4 bytes. 192 by 260 is the largest size accepted.
INSTANTIATE_TEST_SUITE_P(Shapes, A6PrintRaster,
                         ::testing::Values(Shape{101, 3, 8}, Shape{100, 4, 8}, Shape{192, 260, 8},
                                           Shape{100, 5, 1}, Shape{192, 2, 1}, Shape{7, 2, 1},
                                           Shape{1, 1, 8}));

TEST_F(A6PrintStore, An8BitImageIsMirroredWithinItsStrideAndItsPaddingPrintsNothing) {
    Picture p(101, 1, 8, 0x00);  // every image dot black
    p.at(0, 0) = 0xFF;           // pixel 0 white
    for (int k = 101; k < 104; ++k) p.at(0, k) = 0x00;  // padding black
    ASSERT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), 1), TOLMARIX_OK);
    const Bytes& raster = device().memory.buffer[2];
    ASSERT_EQ(raster.size(), 24u);
    // Columns 0 to 2 (the padding) white, 3 to 102 (pixels 100 to 1) black, column 103 (pixel 0)
    // white, the rest of the canvas white.
    EXPECT_EQ(raster[0], 0xE0);
    // Byte 12 holds columns 96 to 103. Only the last of them, pixel 0, is white, which leaves the
    // lowest bit set.
    EXPECT_EQ(raster[12], 0x01);
    for (int byte = 13; byte < 24; ++byte) EXPECT_EQ(raster[byte], 0xFF) << byte;
}

TEST_F(A6PrintStore, A1BitImageEndsAtColumn8TimesItsRowBytesMinus1) {
    // 100 pixels need 13 bytes, padded to 16, so the row spans 128 columns and pixel k lands in
    // column 127 - k. Pixel 99 falls in column 28, which is why byte 3 is 0xF0: four white padding
    // dots, then four black pixels.
    Picture p(100, 1, 1, 0x00);  // S = 16: every pixel black
    ASSERT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), 1), TOLMARIX_OK);
    const Bytes& raster = device().memory.buffer[2];
    ASSERT_EQ(raster.size(), 24u);
    // Columns 0 to 31 (pixels 127 to 96) white, 32 to 127 (pixels 95 to 0) black, the rest white.
    const Bytes expected = {0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(raster, expected);
}

TEST_F(A6PrintStore, ImagesBeyond192By260OrOfAnotherDepthAreRefusedWithNothingSent) {
    // The first four go past one limit by a single pixel, and the last two are small enough but
    // have an unsupported depth.
    const Shape refused[] = {{193, 10, 8}, {10, 261, 8}, {193, 1, 1}, {10, 261, 1}, {10, 10, 4},
                             {10, 10, 24}};
    for (const auto& s : refused) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>{s.width, s.height, s.bits}));
        Picture p(s.width, s.height, s.bits, 0x80);
        for (int image : {0, 1}) EXPECT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), image), TOLMARIX_PRINT_IMAGE);
    }
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
    // A refused image leaves the line count at 260, unlike one that fails on its way to the
    // device.
    EXPECT_EQ(driver().family.print_lines, 260);
}

TEST_F(A6PrintStore, AFileThatDoesNotOpenIs10) {
    EXPECT_EQ(VQ_TPHSaveData(dir.file("missing.bmp").c_str(), 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(VQ_TPHSaveData(dir.file("missing.bmp").c_str(), 1), TOLMARIX_FILE_ERROR);
    EXPECT_THAT(Seen(), IsEmpty());
}

// requests_seen includes the request that fails. When the bulk write fails, the count stays at 3
// for the ROM image because request 0x97 is never sent.
struct StoreFailure {
    const char* what;
    int image;
    uint8_t code;  // 0: the bulk write
    size_t requests_seen;
};

void PrintTo(const StoreFailure& c, std::ostream* os) { *os << c.what; }

class A6PrintStoreFailure : public A6PrintStore,
                            public ::testing::WithParamInterface<StoreFailure> {};

TEST_P(A6PrintStoreFailure, AnswersWith4AndTheNewHeightIsKept) {
    const auto& c = GetParam();
    const Bytes before = Flash(0x70000, 24 * 50);
    if (c.code == 0)
        FailWrite();
    else
        FailNth(c.code, false, 1);
    Picture p(20, 50, 8, 0xFF);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), c.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().size(), c.requests_seen);
    // The new height is already set when the first request goes out, so it stays at 50 even though
    // no new raster was stored.
    EXPECT_EQ(driver().family.print_lines, 50);
    EXPECT_EQ(Flash(0x70000, 24 * 50), before);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, A6PrintStoreFailure,
    ::testing::Values(StoreFailure{"rom_address", 0, 0x91, 1},
                      StoreFailure{"rom_length", 0, 0xB1, 2},
                      StoreFailure{"rom_begin_write", 0, 0x92, 3},
                      StoreFailure{"rom_program", 0, 0x97, 4},
                      // A raster that did not arrive whole is not programmed.
                      StoreFailure{"rom_bulk_write", 0, 0, 3},
                      StoreFailure{"ram_begin_write", 1, 0x92, 1},
                      StoreFailure{"ram_bulk_write", 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(A6PrintStore, TheDumpsReadTheRomImageThroughBuffer1AndTheRamImageFromBuffer2) {
    // Different seeds and file names keep the two images apart, so a dump that read the wrong
    // buffer would not match.
    Picture rom = RandomPicture(40, 10, 8, 21), ram = RandomPicture(40, 10, 8, 22);
    ASSERT_EQ(VQ_TPHSaveData(Bmp(rom, "rom.bmp").c_str(), 0), TOLMARIX_OK);
    ASSERT_EQ(VQ_TPHSaveData(Bmp(ram, "ram.bmp").c_str(), 1), TOLMARIX_OK);
    bus.clear_transcript();
    const std::string memory = dir.file("memory.bin"), area = dir.file("area.bin");
    EXPECT_EQ(a6::A6_DumpPrintMemory(memory.c_str(), 10), TOLMARIX_OK);
    EXPECT_EQ(a6::A6_DumpPrintArea(area.c_str(), 10), TOLMARIX_OK);
    // Ten lines make 240 bytes. The ROM image has to be loaded from flash into buffer 1 before it
    // can be read, while the RAM image is read from buffer 2 at once.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB4, 240, 0x2000), Out(0x9A, 240, 0x2000),
                                    Out(0x9A, 240, 0x4000)));
    EXPECT_EQ(testing::ReadFile(memory), ExpectedRaster(rom));
    EXPECT_EQ(testing::ReadFile(area), ExpectedRaster(ram));

    FailNth(0xB4, false, 1);
    EXPECT_EQ(a6::A6_DumpPrintMemory(memory.c_str(), 10), TOLMARIX_DEVICE_ERROR);
    FailNth(0x9A, false, 1);
    EXPECT_EQ(a6::A6_DumpPrintArea(area.c_str(), 10), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
