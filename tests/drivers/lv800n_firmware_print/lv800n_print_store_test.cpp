// Storing print images in the LV800N: every BMP file becomes a 192 × 200 canvas, mirrored into
// the canvas's first columns, packed to 4800 bytes, sent twice and kept as image 0 in flash or
// image 1 in the RAM buffer, with no geometry at store time.
#include <algorithm>
#include <array>

#include "device/device_memory.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "tests/drivers/lv800n_firmware_print/lv800n_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCanvasBytes = 4800;

// Black dots from `first` to `last` on a canvas line.
struct BlackRun {
    int line;
    int first;
    int last;
};

// A packed canvas, white (bit 1) but for the runs.
Bytes Canvas(std::initializer_list<BlackRun> runs) {
    Bytes c(kCanvasBytes, 0xFF);
    for (const BlackRun& r : runs)
        for (int dot = r.first; dot <= r.last; ++dot)
            c[static_cast<size_t>(r.line) * 24 + dot / 8] &=
                static_cast<uint8_t>(~(0x80u >> (dot % 8)));
    return c;
}

using Lv800nPrintStore = Lv800nDeviceTest;

TEST_F(Lv800nPrintStore, Image0IsSentTwiceAsAWholeCanvasAndProgrammedWithTheScannerOff) {
    auto& device = OpenLv800nPrinter(0xB300, false);
    Picture picture(8, 3, 1, 0xFF);
    picture.at(0, 0) = 0x7F;  // pixel 0 of row 0 black
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB1, 4800, 0),
                                    Out(0x92, 4800, 0x2000), Out(0x91, 0x0000, 0x0007),
                                    Out(0xB1, 4800, 0), Out(0x92, 4800, 0x2000),
                                    Out(0x97, 4800, 0x2000)));
    // The 1-bit row is 32 pixels long: pixel 0 on dot 31.
    const Bytes raster = Canvas({{0, 31, 31}});
    EXPECT_THAT(Written(), ElementsAre(raster, raster));
    EXPECT_EQ(Flash(kRomPrintImageAddress, kCanvasBytes), raster);
    EXPECT_EQ(device.state.memory.programs, 1);
}

TEST_F(Lv800nPrintStore, Image1IsSentTwiceToTheRamBufferWithoutPauseOrScannerTest) {
    auto& device = OpenLv800nPrinter(0xB300, false);
    Picture picture(192, 2, 8, 0xFF);
    picture.at(1, 0) = 0;  // pixel 0 of row 1: dot 191, as on the LV800
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 4800, 0x4000), Out(0x92, 4800, 0x4000)));
    EXPECT_EQ(device.state.memory.buffer[2], Canvas({{1, 191, 191}}));
    EXPECT_EQ(device.state.memory.programs, 0);
}

TEST_F(Lv800nPrintStore, Image1ReportsTheSourceHeightWhenAskedFor) {
    OpenLv800nPrinter();
    Picture picture(16, 150, 8, 0xFF);
    const std::string path = Bmp(picture);
    uint32_t height = 0;
    EXPECT_EQ(lv800n::LV800N_SaveTPHImage1(path.c_str(), &height), TOLMARIX_OK);
    EXPECT_EQ(height, 150u);
    EXPECT_EQ(lv800n::LV800N_SaveTPHImage1(path.c_str(), nullptr), TOLMARIX_OK);
}

struct CanvasCase {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t bits;
    uint8_t fill;
    std::vector<std::array<int, 3>> edits;  // row, byte, value
    Bytes expected;
};

void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }

class Lv800nPrintCanvas : public Lv800nDeviceTest,
                          public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(Lv800nPrintCanvas, LandsMirroredInTheFirstColumnsOf200Lines) {
    const CanvasCase& c = GetParam();
    auto& device = OpenLv800nPrinter();
    Picture picture(c.width, c.height, c.bits, c.fill);
    for (const auto& [row, byte, value] : c.edits) picture.at(row, byte) = static_cast<uint8_t>(value);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
    EXPECT_EQ(device.state.memory.buffer[2], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Images, Lv800nPrintCanvas,
    ::testing::Values(
        // Stride 100: pixel x on dot 99 - x.
        CanvasCase{"eight_bit_100_wide", 100, 2, 8, 0xFF, {{0, 0, 0}, {1, 99, 0}},
                   Canvas({{0, 99, 99}, {1, 0, 0}})},
        // Rows of 128 bits: pixel x on dot 127 - x, so the image covers dots 28 to 127.
        CanvasCase{"one_bit_100_wide", 100, 2, 1, 0xFF, {{0, 0, 0x7F}, {1, 12, 0xEF}},
                   Canvas({{0, 127, 127}, {1, 28, 28}})},
        // All 12 pixels drawn on dots 20 to 31; the row's fill bits (0, black) are not.
        CanvasCase{"one_bit_12_wide", 12, 1, 1, 0x00, {}, Canvas({{0, 20, 31}})},
        // Stride 8 for 6 pixels: the image on dots 2 to 7, the row's fill bytes stay white.
        CanvasCase{"eight_bit_fill_bytes", 6, 1, 8, 0x00, {}, Canvas({{0, 2, 7}})},
        CanvasCase{"full_width_150_lines", 192, 150, 8, 0x00, {},
                   [] {
                       Bytes c(kCanvasBytes, 0xFF);
                       std::fill(c.begin(), c.begin() + 150 * 24, 0x00);
                       return c;
                   }()},
        // Every one of the 200 lines: pixels 0 to 7 on dots 31 to 24.
        CanvasCase{"two_hundred_lines", 8, 200, 1, 0x00, {}, [] {
                       Bytes c(kCanvasBytes, 0xFF);
                       for (size_t line = 0; line < 200; ++line) c[line * 24 + 3] = 0x00;
                       return c;
                   }()}),
    CaseName<CanvasCase>);

TEST_F(Lv800nPrintStore, ImagesTooLargeEmptyOrUnreadableAnswer99WithNothingSent) {
    OpenLv800nPrinter();
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
    } sizes[] = {{"taller", 192, 201}, {"wider", 193, 1}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.name);
        Picture picture(c.width, c.height, 8, 0);
        const std::string path = Bmp(picture);
        uint32_t height = 7;
        EXPECT_EQ(lv800n::LV800N_SaveTPHImage1(path.c_str(), &height), TOLMARIX_FAILURE);
        EXPECT_EQ(height, 7u);
        EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_FAILURE);
    }
    const std::string missing = dir.file("missing.bmp");
    const std::string not_bmp = File("text.bmp", Bytes(100, 'x'));
    for (const std::string& path : {missing, not_bmp}) {
        SCOPED_TRACE(path);
        for (int index : {0, 1}) EXPECT_EQ(VQ_TPHSaveData(path.c_str(), index), TOLMARIX_FAILURE);
    }
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
}

struct StoreFailure {
    const char* name;
    int index;
    uint8_t code;  // 0: the nth bulk write fails
    int nth;
    size_t requests_seen;
};

void PrintTo(const StoreFailure& c, std::ostream* os) { *os << c.name; }

class Lv800nStoreFailure : public Lv800nDeviceTest,
                           public ::testing::WithParamInterface<StoreFailure> {};

TEST_P(Lv800nStoreFailure, Answers4AndProgramsNothing) {
    const StoreFailure& c = GetParam();
    auto& device = OpenLv800nPrinter();
    if (c.code == 0)
        FailWrite(c.nth);
    else
        FailNth(c.code, false, c.nth);
    Picture picture(8, 1, 8, 0);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), c.index), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().size(), c.requests_seen);
    EXPECT_EQ(device.state.memory.programs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, Lv800nStoreFailure,
    ::testing::Values(StoreFailure{"rom_address", 0, 0x91, 1, 1},
                      StoreFailure{"rom_length", 0, 0xB1, 1, 2},
                      StoreFailure{"rom_begin", 0, 0x92, 1, 3},
                      StoreFailure{"rom_second_begin", 0, 0x92, 2, 6},
                      StoreFailure{"rom_last_write", 0, 0, 2, 6},
                      StoreFailure{"rom_program", 0, 0x97, 1, 7},
                      StoreFailure{"ram_begin", 1, 0x92, 1, 1},
                      StoreFailure{"ram_second_begin", 1, 0x92, 2, 2},
                      StoreFailure{"ram_last_write", 1, 0, 2, 2}),
    CaseName<StoreFailure>);

}  // namespace
}  // namespace tolmarix::testing
