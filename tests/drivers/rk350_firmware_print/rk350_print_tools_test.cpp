// The RK350's print-head operations that no export reaches: the padded ROM store and the RAM
// store sent once, the record steps, the fixed-resolution BMP writer, the dumps of the stored
// images, the head's single requests and the print density.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/rk350/rk350_print.h"
#include "drivers/rk350/rk350_print_image_tools.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk350/rk350_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::Picture;
using testing::Strings;
using Bytes = std::vector<uint8_t>;

// Gives the tests both ends of a transfer, the bytes that crossed the bus and the simulated
// device's own buffers, so a raster can be checked as sent and as held.
class Rk350PrintTools : public testing::Rk350Test {
protected:
    std::string File(Picture& picture, const std::string& name = "print.bmp") {
        return testing::BmpFileOf(dir, picture, name);
    }
    // A store that makes two passes shows up here as one run of bytes, the second copy after the
    // first, so 144 bytes of raster give 288.
    Bytes Written() const { return testing::WrittenBytes(bus); }
    // This is a reference into the simulated device, so a test can also put content there before a
    // dump, as the ROM dump test does.
    Bytes& Buffer(int selector) { return scanner().state.memory.buffer[selector]; }

    testing::TempDir dir;
};

// ---- stores -------------------------------------------------------------------------------

// The 192-dot canvas lies against the right end of a 384-dot line: an 8-bit image 4 wide takes
// dots 380 to 383; both passes send 48-byte lines.
TEST_F(Rk350PrintTools, ThePaddedRomStoreSends384DotLines) {
    OpenRk350();
    // Value 255 is above 128 and odd, so it packs to a 1 bit, the same as the white around the
    // image. Only the pixel set to 0 below can then change a byte.
    Picture p(4, 3, 8, 0xFF);
    p.at(1, 0) = 0;  // image column 0 of row 1: dot 383
    ASSERT_EQ(rk350::RK350_SaveRomImagePadded(File(p).c_str()), TOLMARIX_OK);
    // Three lines of 48 bytes make 144. The address goes as low word 0x0000 and high word 0x0007,
    // which is 0x70000.
    const Strings pass = {Out(0x91, 0x0000, 0x0007), Out(0xB1, 144, 0), Out(0x92, 144, 0x4000)};
    // 0x8030 is bit 15, which marks the ROM image, together with 48 bytes per line (0x30).
    EXPECT_EQ(Sent(), testing::Join({pass, pass, {Out(0x97, 144, 0x4000), Out(0x96, 0x8030, 3)}}));
    const Bytes written = Written();
    ASSERT_EQ(written.size(), 2u * 144);
    Bytes expected(144, 0xFF);
    // Row 1 starts at byte 48, and dot 383 is the lowest bit of the line's last byte, 47. Clearing
    // that one bit turns 0xFF into 0xFE.
    expected[48 + 47] = 0xFE;
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 144), expected);
    EXPECT_EQ(driver().print_geometry.rom_bytes_per_line, 48);
    EXPECT_EQ(driver().print_geometry.rom_lines, 3);
}

// The raster goes out in a single 0x92 pass, where the exported RAM store makes two. Ten lines of
// 24 bytes give 240, and the geometry request carries no bit 15 because this is the RAM image.
TEST_F(Rk350PrintTools, TheRamStoreSentOnceTellsTheDeviceItsGeometry) {
    OpenRk350();
    Picture p(192, 10, 1, 0x00);
    ASSERT_EQ(rk350::RK350_SaveRamImageFromBmp2(File(p).c_str()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x92, 240, 0x8000), Out(0x96, 24, 10)));
    EXPECT_EQ(Written().size(), 240u);
    EXPECT_EQ(Buffer(kBufferRamPrintImage), Bytes(240, 0x00));
    EXPECT_EQ(driver().print_geometry.ram_bytes_per_line, 24);
    EXPECT_EQ(driver().print_geometry.ram_lines, 10);
}

// The padded store sends 384-dot lines but still lays the image on the 192-dot canvas first, so a
// width of 193 is refused there as well as in the RAM store.
TEST_F(Rk350PrintTools, StoresRefuseWhatTheHeadCannotTakeAndAnswer4ForAFailedRequest) {
    OpenRk350();
    Picture wide(193, 2, 8), fits(8, 2, 8);
    const std::string wide_path = File(wide, "wide.bmp"), path = File(fits, "fits.bmp");
    bus.clear_transcript();
    EXPECT_EQ(rk350::RK350_SaveRomImagePadded(wide_path.c_str()), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(rk350::RK350_SaveRamImageFromBmp2(wide_path.c_str()), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(rk350::RK350_SaveRamImageFromBmp2(dir.file("absent.bmp").c_str()),
              TOLMARIX_FILE_ERROR);
    EXPECT_THAT(Sent(), IsEmpty());
    // A copy, not a reference, so it keeps the values from before the failing stores for the
    // comparison at the end.
    const rk350::PrintImageGeometry before = driver().print_geometry;
    // The second argument tells the direction of the request to fail: false for one sent with OUT,
    // true for one read with IN.
    FailNth(0x92, false);
    EXPECT_EQ(rk350::RK350_SaveRamImageFromBmp2(path.c_str()), TOLMARIX_DEVICE_ERROR);
    // The raster passes and the program request are left to succeed here. Only the geometry
    // request that closes the store fails, and that alone must turn the answer into an error.
    FailNth(0x96, false);
    EXPECT_EQ(rk350::RK350_SaveRomImagePadded(path.c_str()), TOLMARIX_DEVICE_ERROR)
        << "a geometry the device did not take is no stored image";
    EXPECT_EQ(driver().print_geometry.ram_lines, before.ram_lines);
}

// ---- record steps -------------------------------------------------------------------------

// An 8-bit record of `width` × 2 whose pixel x is x % 200 (never 255).
struct Record {
    // The block comes from malloc because the destructor frees whatever image.data holds at the
    // end. A step that replaces the data must therefore leave a block that free accepts.
    explicit Record(int32_t width) {
        // Rows are padded to a multiple of 4 bytes, as in a BMP: a width of 5 would take 8.
        const auto stride = static_cast<size_t>((width + 3) / 4 * 4);
        auto* data = static_cast<uint8_t*>(std::malloc(stride * 2));
        for (size_t y = 0; y < 2; ++y)
            for (size_t x = 0; x < stride; ++x) data[y * stride + x] = static_cast<uint8_t>(x % 200);
        image = {width, 2, 8, data};
    }
    ~Record() { std::free(image.data); }
    // Uses the width as the row length, which holds only for widths divisible by 4. The pixel
    // checks keep to such widths: 4, 384 and 1728.
    uint8_t at(int32_t y, int32_t x) const { return image.data[y * image.width + x]; }
    ScanImage image;
};

// One placement on the canvas: count pixels, starting with image column from, land at canvas
// column first, and every other dot must read 255.
struct PadCase {
    const char* name;
    int32_t width;
    bool wide_head;   // PadTo1728 (else PadTo384)
    uint32_t column;  // PadTo1728's
    int32_t first;    // the canvas column of image pixel `from`
    int32_t from;
    int32_t count;    // pixels placed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PadCase. Failures then show the case name instead of raw bytes.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class Padding : public ::testing::TestWithParam<PadCase> {};

TEST_P(Padding, PlacesTheRowsOnAWhiteCanvasAndDropsWhatFallsOutside) {
    const PadCase& c = GetParam();
    Record r(c.width);
    const int status = c.wide_head ? rk350::RK350_PadTo1728(&r.image, c.column)
                                   : rk350::RK350_PadTo384(&r.image);
    ASSERT_EQ(status, TOLMARIX_OK);
    const int32_t dots = c.wide_head ? 1728 : 384;
    ASSERT_EQ(r.image.width, dots);
    ASSERT_EQ(r.image.height, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < dots; ++x) {
            const bool placed = x >= c.first && x < c.first + c.count;
            // The source pattern repeats every 200 pixels. With from 16 and first 0, canvas column
            // 0 expects 16 and column 184 expects 200 % 200 = 0. The pattern never reaches 255, so
            // a placed pixel can't pass for canvas.
            const int expected = placed ? (c.from + x - c.first) % 200 : 255;
            ASSERT_EQ(r.at(y, x), expected) << y << " " << x;
        }
}

// The numbers follow from the widths: 384 - 192 = 192 is the left edge of the narrow image, 400 -
// 384 = 16 and 2000 - 1728 = 272 are the columns cut from the front, and 1728 - 1700 = 28 pixels
// still fit. An image wider than the line ignores the column, and a column past the end leaves an
// all-white canvas with an OK answer.
INSTANTIATE_TEST_SUITE_P(
    Rk350PrintTools, Padding,
    ::testing::Values(PadCase{"NarrowAgainstTheRightEnd", 192, false, 0, 192, 0, 192},
                      PadCase{"WiderThan384KeepsItsEnd", 400, false, 0, 0, 16, 384},
                      PadCase{"AtTheColumn", 100, true, 50, 50, 0, 100},
                      PadCase{"PastTheEndDropped", 100, true, 1700, 1700, 0, 28},
                      PadCase{"WiderThan1728KeepsItsEnd", 2000, true, 9, 0, 272, 1728},
                      PadCase{"ColumnBeyondTheLine", 100, true, 5000, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No fixture is needed, as these steps work on a record in memory without a device.
TEST(Rk350RecordSteps, MarginAndRotationWorkInPlaceAndRefuseARecordWithoutData) {
    Record r(4);
    ASSERT_EQ(rk350::RK350_AddTopMargin(&r.image, 3), TOLMARIX_OK);
    EXPECT_EQ(r.image.height, 5);
    EXPECT_EQ(r.at(0, 1), 255);
    // Three white rows now lie on top, so the old row 0 has become row 3 and its pixel 1 still
    // holds 1.
    EXPECT_EQ(r.at(3, 1), 1);
    ASSERT_EQ(rk350::RK350_RotateImage(180, &r.image), TOLMARIX_OK);
    // With height 5 and width 4, the pixel at row 3, column 1 moves to row 1, column 2.
    EXPECT_EQ(r.at(4 - 3, 3 - 1), 1) << "row h - 1 - y, column w - 1 - x";
    // A quarter turn swaps the sides, 4 × 5 becoming 5 × 4. Only the dimensions are checked from
    // here on, since rows 5 pixels wide no longer suit at().
    ASSERT_EQ(rk350::RK350_RotateImage(90, &r.image), TOLMARIX_OK);
    EXPECT_EQ(r.image.width, 5);
    EXPECT_EQ(r.image.height, 4);
    EXPECT_EQ(rk350::RK350_RotateImage(45, &r.image), TOLMARIX_OUT_OF_RANGE);

    ScanImage empty{4, 2, 8, nullptr};
    EXPECT_EQ(rk350::RK350_AddTopMargin(&empty, 1), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk350::RK350_RotateImage(90, &empty), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk350::RK350_PadTo384(&empty), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(rk350::RK350_PadTo1728(nullptr, 0), TOLMARIX_NO_IMAGE_DATA);
}

TEST_F(Rk350PrintTools, TheFixedResolutionWriterWrites3790PixelsPerMetre) {
    Picture p(10, 2, 8);
    const ScanImage image = p.view();
    const std::string path = dir.file("fixed.bmp");
    ASSERT_EQ(rk350::RK350_SaveImageBmpFixedRes(path.c_str(), &image), TOLMARIX_OK);
    const Bytes file = testing::ReadFile(path);
    // An 8-bit BMP has 14 + 40 bytes of headers and a 1024-byte palette, 1078 in all. Each row of
    // 10 pixels is padded to 12 bytes.
    ASSERT_EQ(file.size(), 1078u + 2 * 12);
    // The horizontal and vertical resolutions are little-endian fields at offsets 38 and 42. 3790
    // fits in 16 bits, so the two low bytes are enough.
    EXPECT_EQ(file[38] | file[39] << 8, 3790);
    EXPECT_EQ(file[42] | file[43] << 8, 3790);
    EXPECT_EQ(rk350::RK350_SaveImageBmpFixedRes("", &image), TOLMARIX_FILE_ERROR);
}

// ---- dumps --------------------------------------------------------------------------------

// The announced 24 × lines bytes are read, not a fixed 5760: a shorter read would leave image
// bytes in the pipe, a longer one wait for bytes the device never sends.
TEST_F(Rk350PrintTools, TheRomDumpLoadsTheFlashImageAndWritesTheAnnouncedBytes) {
    auto& s = OpenRk350();
    for (size_t i = 0; i < 240; ++i) s.state.memory.flash[kRomPrintImageAddress + i] = 0x40;
    const std::string path = dir.file("rom.bin");
    ASSERT_EQ(rk350::RK350_DumpPrintMemory(path.c_str(), 10), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB4, 240, 0x4000),
                                    Out(0x9A, 240, 0x4000)));
    EXPECT_EQ(testing::ReadFile(path), Bytes(240, 0x40));

    bus.clear_transcript();
    // New content replaces what the first dump loaded. The area dump sends only the 0x9A request,
    // with no load from flash, so it has to return these 48 bytes and not the 0x40 ones.
    Buffer(kBufferRomPrintImage).assign(48, 0x21);
    ASSERT_EQ(rk350::RK350_DumpPrintArea(path.c_str(), 2), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x9A, 48, 0x4000)));
    EXPECT_EQ(testing::ReadFile(path), Bytes(48, 0x21));
}

TEST_F(Rk350PrintTools, ADumpAnswersAFailureAsAFailure) {
    OpenRk350();
    const std::string path = dir.file("rom.bin");
    EXPECT_EQ(rk350::RK350_DumpPrintMemory(path.c_str(), 0), TOLMARIX_OUT_OF_RANGE);
    FailNth(0xB4, false);
    EXPECT_EQ(rk350::RK350_DumpPrintMemory(path.c_str(), 10), TOLMARIX_DEVICE_ERROR);
    // The parent directories don't exist, so the output file can't be created. The area dump
    // doesn't use 0xB4, so the failure set above plays no part.
    EXPECT_EQ(rk350::RK350_DumpPrintArea(dir.file("no/such/dir").c_str(), 10),
              TOLMARIX_FILE_ERROR);
}

// ---- head requests and density ------------------------------------------------------------

struct HeadCase {
    const char* name;
    // A plain function pointer without arguments. An operation that takes one is wrapped in a
    // lambda without captures, which converts to this type.
    int (*call)();
    Strings sent;
    uint8_t failing;  // the request whose failure the answer shows
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class HeadRequests : public Rk350PrintTools, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadRequests, SendTheirRequestsAndAnswer4WhenItFails) {
    const HeadCase& c = GetParam();
    OpenRk350();
    ASSERT_EQ(c.call(), TOLMARIX_OK);
    EXPECT_EQ(Sent(), c.sent);
    // 0x5C is the one request in the table that is read from the device, so it alone needs the IN
    // direction.
    FailNth(c.failing, c.failing == 0x5C);
    EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Rk350PrintTools, HeadRequests,
    ::testing::Values(
        HeadCase{"Up", rk350::RK350_TPHUp, {Out(0x8B)}, 0x8B},
        HeadCase{"Down", rk350::RK350_TPHDown, {Out(0x8C)}, 0x8C},
        HeadCase{"Reset", rk350::RK350_ResetHead, {Out(0xC0, 0), Out(0x87)}, 0x87},
        HeadCase{"SpeedPair",
                 [] {
                     uint32_t first = 0;
                     return rk350::RK350_ReadSpeedPair(&first);
                 },
                 {In(0x5C, 4)},
                 0x5C}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk350PrintTools, TheMoveSpeedsComeBackFromTheDevice) {
    auto& s = OpenRk350();
    // The two speeds differ so that outputs handed back in the wrong order would show.
    s.state.head_move_speed = {7, 9};
    uint32_t first = 0, second = 0;
    ASSERT_EQ(rk350::RK350_ReadTPHMoveSpeed(&first, &second), TOLMARIX_OK);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(second, 9u);
    ASSERT_EQ(rk350::RK350_ReadSpeedPair(&first), TOLMARIX_OK);
    EXPECT_EQ(first, 7u);
}

// The driver keeps its own copy in g_density next to the device's value. A successful set or get
// must leave both equal, and a failure must leave the copy alone.
TEST_F(Rk350PrintTools, TheDensityEntriesNeedTheScannerOnAndADensityUpTo127) {
    auto& s = OpenRk350();
    uint8_t density = 0xEE;
    EXPECT_EQ(rk350::RK350_VQ_SetDensity(40), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(rk350::RK350_VQ_GetDensity(&density), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(rk350::RK350_VQ_SetDensity(128), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    ASSERT_EQ(rk350::RK350_VQ_SetDensity(40), TOLMARIX_OK);
    EXPECT_EQ(s.state.density, 40);
    EXPECT_EQ(g_density, 40);
    // Changed in the device only, so an answer of 99 proves the value was read and not taken from
    // g_density, which still holds 40.
    s.state.density = 99;
    ASSERT_EQ(rk350::RK350_VQ_GetDensity(&density), TOLMARIX_OK);
    EXPECT_EQ(density, 99);
    EXPECT_EQ(g_density, 99);

    // The marker 0xEE shows that a failed read leaves the caller's byte untouched.
    density = 0xEE;
    FailNth(0xC4, true);
    EXPECT_EQ(rk350::RK350_GetDensity(&density), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(density, 0xEE);
    // Reading and setting the density share request 0xC4 and differ only in direction, so this
    // fails the set. g_density has to stay 99 and not become 10.
    FailNth(0xC4, false);
    EXPECT_EQ(rk350::RK350_SetDensity(10), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_density, 99);
}

}  // namespace
}  // namespace tolmarix
