// Storing print images on the LV800 family, a row per model for where a failing step ends the
// store; beside it each model's own: the LV800 mirrors the BMP file onto the far end of its
// 192-dot head, packs it, sends it twice and keeps it as image 0 in flash or image 1 in the RAM
// buffer with its geometry; the LV800N makes every file a 192 x 200 canvas, mirrored into the
// canvas's first columns, packed to 4800 bytes, sent twice, with no geometry at store time.
#include <algorithm>
#include <array>

#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/lv800/lv800_print.h"
#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800_family/lv800_family_fixture.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"
#include "tests/drivers/lv800n_firmware_print/lv800n_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

constexpr const FamilyModel* kLv800Row = &kLv800Model;
constexpr const FamilyModel* kLv800nRow = &kLv800nModel;

// A packed line of white dots but for its last byte.
Bytes LineEndingIn(uint8_t last) {
    Bytes line(24, 0xFF);
    line[23] = last;
    return line;
}

// Three rows of a 1-bit image 8 pixels wide; the row bytes past the width are 0 (they would
// print black if they reached the head).
Picture EightPixelsWide() {
    Picture p(8, 3, 1, 0x00);
    p.at(0, 0) = 0x80;  // pixel 0
    p.at(1, 0) = 0x01;  // pixel 7
    p.at(2, 0) = 0xF0;  // pixels 0 to 3
    return p;
}

// Its raster: pixel x on dot 191 - x.
Bytes EightPixelsWideRaster() {
    return Then(Then(LineEndingIn(0x01), LineEndingIn(0x80)), LineEndingIn(0x0F));
}

// ---- a failing step ---------------------------------------------------------------------------

struct StoreFailure {
    const FamilyModel* model;
    const char* name;
    int index;
    sim::FaultMatch match;
    int nth;
    int answer;
    size_t seen;  // the requests the device saw (and the LV800's pause before image 1)
    bool geometry_sent;
};

using PrintStoreFailure = FamilyCaseOf<Lv800DeviceTest, StoreFailure>;

TEST_P(PrintStoreFailure, AnswersAndStopsAsTheStepRequires) {
    const StoreFailure& c = GetParam();
    auto& device = OpenPrinter(model().word);
    Picture picture = EightPixelsWide();
    const std::string path = Bmp(picture);
    Inject(c.match, c.nth, sim::FaultAction::Fail, 0);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), c.index), c.answer);
    const auto seen = Seen();
    EXPECT_EQ(seen.size(), c.seen);
    EXPECT_EQ(!seen.empty() && seen.back().starts_with("OUT 96"), c.geometry_sent);
    if (c.index == 0 && c.answer == TOLMARIX_OK) {  // only on the LV800's rows
        EXPECT_EQ(Flash(kRomPrintImageAddress, 72), EightPixelsWideRaster());
    }
    if (c.answer != TOLMARIX_OK && !c.geometry_sent) {
        EXPECT_EQ(device.state.memory.programs, 0);
    }
}

constexpr sim::FaultMatch kWrite{.op = sim::Op::Write};
constexpr sim::FaultMatch Request(uint8_t code) {
    return {.op = sim::Op::Control, .in = false, .request = code};
}

StoreFailure Lv800Step(const char* name, int index, sim::FaultMatch match, int nth, int answer,
                       size_t requests, bool geometry_sent) {
    return {kLv800Row, name, index, match, nth, answer, requests + (index == 0 ? 0 : 1),
            geometry_sent};
}
StoreFailure Lv800nStep(const char* name, int index, sim::FaultMatch match, int nth,
                        size_t requests) {
    return {kLv800nRow, name, index, match, nth, TOLMARIX_DEVICE_ERROR, requests, false};
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, PrintStoreFailure,
    ::testing::Values(
        Lv800Step("rom_address", 0, Request(0x91), 1, TOLMARIX_DEVICE_ERROR, 1, false),
        Lv800Step("rom_second_announcement", 0, Request(0x92), 2, TOLMARIX_DEVICE_ERROR, 6, false),
        // The second transfer replaces the first in the buffer.
        Lv800Step("rom_first_transfer", 0, kWrite, 1, TOLMARIX_OK, 8, true),
        Lv800Step("rom_last_transfer", 0, kWrite, 2, TOLMARIX_DEVICE_ERROR, 6, false),
        Lv800Step("rom_programming", 0, Request(0x97), 1, TOLMARIX_DEVICE_ERROR, 8, true),
        Lv800Step("ram_announcement", 1, Request(0x92), 1, TOLMARIX_DEVICE_ERROR, 1, false),
        Lv800Step("ram_first_transfer", 1, kWrite, 1, TOLMARIX_OK, 3, true),
        Lv800Step("ram_last_transfer", 1, kWrite, 2, TOLMARIX_DEVICE_ERROR, 3, true),
        // The LV800N answers 4 on every step and programs nothing.
        Lv800nStep("rom_address", 0, Request(0x91), 1, 1),
        Lv800nStep("rom_length", 0, Request(0xB1), 1, 2),
        Lv800nStep("rom_begin", 0, Request(0x92), 1, 3),
        Lv800nStep("rom_second_begin", 0, Request(0x92), 2, 6),
        Lv800nStep("rom_last_write", 0, kWrite, 2, 6),
        Lv800nStep("rom_program", 0, Request(0x97), 1, 7),
        Lv800nStep("ram_begin", 1, Request(0x92), 1, 1),
        Lv800nStep("ram_second_begin", 1, Request(0x92), 2, 2),
        Lv800nStep("ram_last_write", 1, kWrite, 2, 2)),
    RowName<StoreFailure>);

// ---- the LV800's own -------------------------------------------------------------------------

using Lv800PrintStore = Lv800DeviceTest;

TEST_F(Lv800PrintStore, Image0IsSentTwiceProgrammedAndItsGeometryFollowsWithTheScannerOff) {
    auto& device = OpenPrinter(0xB702, false);
    Picture picture = EightPixelsWide();
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB1, 72, 0),
                                    Out(0x92, 72, 0x2000), Out(0x91, 0x0000, 0x0007),
                                    Out(0xB1, 72, 0), Out(0x92, 72, 0x2000), Out(0x97, 72, 0x2000),
                                    Out(0x96, 0x8018, 3)));
    EXPECT_THAT(Written(), ElementsAre(EightPixelsWideRaster(), EightPixelsWideRaster()));
    EXPECT_EQ(Flash(kRomPrintImageAddress, 72), EightPixelsWideRaster());
    EXPECT_EQ(device.state.print_geometry.rom_lines, 3);
    EXPECT_EQ(lv800::g_lv800.print_images[0], (lv800::PrintImageGeometry{24, 3}));
}

TEST_F(Lv800PrintStore, Image1IsSentTwiceToTheRamBufferAfterAPause) {
    auto& device = OpenPrinter();
    Picture picture = EightPixelsWide();
    for (int index : {1, 7}) {
        SCOPED_TRACE(index);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), index), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0x92, 72, 0x4000), Out(0x92, 72, 0x4000),
                                        Out(0x96, 0x0018, 3)));
        EXPECT_EQ(device.state.memory.buffer[2], EightPixelsWideRaster());
        EXPECT_EQ(lv800::g_lv800.print_images[1], (lv800::PrintImageGeometry{24, 3}));
    }
    EXPECT_EQ(device.state.memory.programs, 0);
}

TEST_F(Lv800PrintStore, EightBitPixelsPrintWhenAbove128AndOddAndTheRowFillNeverReachesTheHead) {
    auto& device = OpenPrinter();
    Picture picture(6, 1, 8, 0x00);  // stored rows of 8 bytes, the last two fill
    const uint8_t values[] = {200, 201, 255, 254, 129, 128};
    for (int x = 0; x < 6; ++x) picture.at(0, x) = values[x];
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
    // Dot 191 - x holds pixel x: 201, 255 and 129 black; dots 184 and 185 (the fill) white.
    EXPECT_EQ(device.state.memory.buffer[2], LineEndingIn(0b11010110));
}

TEST_F(Lv800PrintStore, ImageAsWideAsTheHeadFillsTheWholeLineMirrored) {
    auto& device = OpenPrinter();
    Picture picture(192, 2, 8);
    for (int x = 0; x < 192; ++x) picture.at(1, x) = x % 3 == 0 ? 255 : 0;
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
    const auto& raster = device.state.memory.buffer[2];
    ASSERT_EQ(raster.size(), 48u);
    for (int dot = 0; dot < 192; ++dot) {
        SCOPED_TRACE(dot);
        EXPECT_FALSE(RasterBit(raster, 0, dot));
        EXPECT_EQ(RasterBit(raster, 1, dot), (191 - dot) % 3 == 0);
    }
}

TEST_F(Lv800PrintStore, UnusableImagesAreRefusedWithNothingSentAnd4AtTheExport) {
    OpenPrinter();
    Picture wide(193, 2, 8), deep(8, 2, 4), tall(8, static_cast<int32_t>(lv800::MaxPrintLines()) + 1, 1),
        tallest(8, static_cast<int32_t>(lv800::MaxPrintLines()), 1);
    const struct {
        const char* name;
        std::string path;
        int inside;
    } cases[] = {
        {"wider than the head", Bmp(wide, "wide.bmp"), TOLMARIX_PRINT_IMAGE},
        {"4 bits", Bmp(deep, "deep.bmp"), TOLMARIX_PRINT_IMAGE},
        {"taller than the flash up to the firmware", Bmp(tall, "tall.bmp"), TOLMARIX_PRINT_IMAGE},
        {"missing", dir.file("missing.bmp"), TOLMARIX_FILE_ERROR},
        {"not a BMP", File("text.bmp", Bytes(100, 'x')), TOLMARIX_PRINT_IMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lv800::LV800_SaveTPHImage0(c.path.c_str(), lv800::g_lv800), c.inside);
        EXPECT_EQ(lv800::LV800_SaveTPHImage1(c.path.c_str(), lv800::g_lv800), c.inside);
        for (int index : {0, 1})
            EXPECT_EQ(VQ_TPHSaveData(c.path.c_str(), index), TOLMARIX_DEVICE_ERROR);
    }
    EXPECT_THAT(Sent(), IsEmpty());  // image 1 pauses before it loads the file
    EXPECT_EQ(lv800::g_lv800.print_images[0], (lv800::PrintImageGeometry{24, 192}));

    // The tallest image that ends before the firmware is taken.
    EXPECT_EQ(VQ_TPHSaveData(Bmp(tallest, "tallest.bmp").c_str(), 0), TOLMARIX_OK);
}

TEST_F(Lv800PrintStore, Image1NeedsTheScannerOnAndTheMotorStopped) {
    OpenPrinter(0xB702, false);
    Picture picture = EightPixelsWide();
    const std::string path = Bmp(picture);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::LV800_VQ_TPHDownloadPrint(path.c_str(), lv800::g_lv800),
              TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    g_motorRunning = 1;
    EXPECT_EQ(lv800::LV800_VQ_TPHDownloadPrint(path.c_str(), lv800::g_lv800),
              TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), IsEmpty());
}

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

// ---- the LV800N's own ------------------------------------------------------------------------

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

}  // namespace
}  // namespace tolmarix::testing
