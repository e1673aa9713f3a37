// Storing print images in the LV800: the BMP file mirrored onto the far end of the 192-dot head,
// packed, sent twice and kept as image 0 in flash or image 1 in the RAM buffer.
#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800/lv800_print.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

// A packed line of white dots but for its last byte.
Bytes LineEndingIn(uint8_t last) {
    // 24 bytes of 8 dots make the 192-dot line. Dot 0 is the top bit of byte 0 and dot 191 the
    // lowest bit of byte 23, so an image 8 pixels wide touches only the last byte.
    Bytes line(24, 0xFF);
    line[23] = last;
    return line;
}

// Three rows of a 1-bit image 8 pixels wide; the row bytes past the width are 0 (they would
// print black if they reached the head).
Picture EightPixelsWide() {
    // The three rows differ and none is symmetric, so a missing mirror, a shift or a changed row
    // order alters the raster.
    Picture p(8, 3, 1, 0x00);
    p.at(0, 0) = 0x80;  // pixel 0
    p.at(1, 0) = 0x01;  // pixel 7
    p.at(2, 0) = 0xF0;  // pixels 0 to 3
    return p;
}

// Its raster: pixel x on dot 191 - x.
Bytes EightPixelsWideRaster() {
    // Mirroring reverses the bits of each byte: 0x80 becomes 0x01, 0x01 becomes 0x80 and 0xF0
    // becomes 0x0F, with the rows kept in order.
    return Then(Then(LineEndingIn(0x01), LineEndingIn(0x80)), LineEndingIn(0x0F));
}

using Lv800PrintStore = Lv800DeviceTest;

// Three lines of 24 bytes give the 72 in each request. Address, 0xB1 and 0x92 are repeated before
// the second transfer, and 0x97 programs once after both. The geometry goes last, with bit 15 of
// 0x8018 marking the flash image, and the driver keeps its own copy for later prints.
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
    // Index 7 behaves like 1: an index other than 0 selects the RAM image in both passes.
    for (int index : {1, 7}) {
        SCOPED_TRACE(index);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), index), TOLMARIX_OK);
        // The RAM path needs no flash address and no programming request, so only the two
        // announcements and the geometry remain. Bit 15 is clear in 0x0018, and 0x4000 takes the
        // place of the flash path's 0x2000.
        EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0x92, 72, 0x4000), Out(0x92, 72, 0x4000),
                                        Out(0x96, 0x0018, 3)));
        EXPECT_EQ(device.state.memory.buffer[2], EightPixelsWideRaster());
        EXPECT_EQ(lv800::g_lv800.print_images[1], (lv800::PrintImageGeometry{24, 3}));
    }
    EXPECT_EQ(device.state.memory.programs, 0);
}

// A pixel sets its bit only if it passes both tests. 201, 255 and 129 set dots 190, 189 and 187;
// 200 and 254 are even and 128 is not above 128, so dots 191, 188 and 186 stay clear. Dots 184 and
// 185 lie past the image and keep their set bits although the stored fill is 0.
TEST_F(Lv800PrintStore, EightBitPixelsPrintWhenAbove128AndOddAndTheRowFillNeverReachesTheHead) {
    auto& device = OpenPrinter();
    Picture picture(6, 1, 8, 0x00);  // stored rows of 8 bytes, the last two fill
    const uint8_t values[] = {200, 201, 255, 254, 129, 128};
    for (int x = 0; x < 6; ++x) picture.at(0, x) = values[x];
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
    // Dot 191 - x holds pixel x: 201, 255 and 129 black; dots 184 and 185 (the fill) white.
    EXPECT_EQ(device.state.memory.buffer[2], LineEndingIn(0b11010110));
}

// Pixels 0, 3, 6 and so on are set in row 1, which puts them on dots 191, 188, 185 down to 2.
// Without the mirror they would fall on dots 0, 3, 6, so the pattern tells the two apart. Row 0
// stays clear to show that the rows are not swapped.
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
    // Width and height each exceed their limit by exactly one, and tallest sits on the height
    // limit, so both sides of that boundary are tried.
    Picture wide(193, 2, 8), deep(8, 2, 4), tall(8, static_cast<int32_t>(lv800::MaxPrintLines()) + 1, 1),
        tallest(8, static_cast<int32_t>(lv800::MaxPrintLines()), 1);
    // The files are all written before the loop runs, so each needs its own name; the default name
    // would make later pictures overwrite earlier ones. The inside column is what the driver
    // functions answer, while the export turns each of these into TOLMARIX_DEVICE_ERROR.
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
    // The geometry is still the default of 24 by 192, so a refused file does not disturb what the
    // next print would use.
    EXPECT_EQ(lv800::g_lv800.print_images[0], (lv800::PrintImageGeometry{24, 192}));

    // The tallest image that ends before the firmware is taken.
    EXPECT_EQ(VQ_TPHSaveData(Bmp(tallest, "tallest.bmp").c_str(), 0), TOLMARIX_OK);
}

TEST_F(Lv800PrintStore, Image1NeedsTheScannerOnAndTheMotorStopped) {
    OpenPrinter(0xB702, false);
    Picture picture = EightPixelsWide();
    const std::string path = Bmp(picture);
    // The export hides the reason behind the general device error, so the inner function is called
    // as well to see which check refused.
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::LV800_VQ_TPHDownloadPrint(path.c_str(), lv800::g_lv800),
              TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // The scanner is on by now, which leaves the motor as the only reason to refuse. The list
    // below is empty even of the pause, so both checks come before it.
    g_motorRunning = 1;
    EXPECT_EQ(lv800::LV800_VQ_TPHDownloadPrint(path.c_str(), lv800::g_lv800),
              TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), IsEmpty());
}

// One injected fault and its expected outcome: nth picks which matching operation fails, counted
// from 1, and answer is the export's status.
struct StoreFailure {
    const char* name;
    int index;
    sim::FaultMatch match;
    int nth;
    int answer;
    // Counts the requests sent, the failing one included but the pause before image 1 left out.
    size_t requests_seen;
    // True when the geometry request 0x96 is the last thing seen, which can happen even if the
    // store failed.
    bool geometry_sent;
};

void PrintTo(const StoreFailure& c, std::ostream* os) { *os << c.name; }

class Lv800PrintStoreFailure : public Lv800DeviceTest,
                               public ::testing::WithParamInterface<StoreFailure> {};

TEST_P(Lv800PrintStoreFailure, AnswersAndStopsAsTheStepRequires) {
    const StoreFailure& c = GetParam();
    auto& device = OpenPrinter();
    Picture picture = EightPixelsWide();
    const std::string path = Bmp(picture);
    Inject(c.match, c.nth, sim::FaultAction::Fail, 0);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), c.index), c.answer);
    const auto seen = Seen();
    EXPECT_EQ(seen.size() - (c.index == 0 ? 0 : 1), c.requests_seen);  // the pause before image 1
    EXPECT_EQ(!seen.empty() && seen.back().starts_with("OUT 96"), c.geometry_sent);
    // A success after a failed first transfer must still leave the right bytes in flash, so the
    // content is checked and not just the status.
    if (c.index == 0 && c.answer == TOLMARIX_OK) {
        EXPECT_EQ(Flash(kRomPrintImageAddress, 72), EightPixelsWideRaster());
    }
    // The failed programming case is left out by geometry_sent; the other flash failures stop
    // before 0x97, so the old flash content is untouched.
    if (c.index == 0 && c.answer != TOLMARIX_OK && !c.geometry_sent) {
        EXPECT_EQ(device.state.memory.programs, 0);
    }
}

constexpr sim::FaultMatch kWrite{.op = sim::Op::Write};
// Matches host-to-device control requests with this code, so status reads are not affected.
constexpr sim::FaultMatch Request(uint8_t code) { return {.op = sim::Op::Control, .in = false, .request = code}; }

// A flash store sends 0x91, 0xB1, 0x92 twice, then 0x97 and 0x96, which is 8 requests; a fault at
// the second 0x92 or the second transfer therefore stops at 6. A RAM store sends 0x92 twice and
// 0x96, which is 3. The paths differ after a failed last transfer: flash stops before programming,
// while RAM still sends the geometry and then answers the error. Failed programming is also
// followed by the geometry.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Lv800PrintStoreFailure,
    ::testing::Values(
        StoreFailure{"rom_address", 0, Request(0x91), 1, TOLMARIX_DEVICE_ERROR, 1, false},
        StoreFailure{"rom_second_announcement", 0, Request(0x92), 2, TOLMARIX_DEVICE_ERROR, 6, false},
        // The second transfer replaces the first in the buffer.
        StoreFailure{"rom_first_transfer", 0, kWrite, 1, TOLMARIX_OK, 8, true},
        StoreFailure{"rom_last_transfer", 0, kWrite, 2, TOLMARIX_DEVICE_ERROR, 6, false},
        StoreFailure{"rom_programming", 0, Request(0x97), 1, TOLMARIX_DEVICE_ERROR, 8, true},
        StoreFailure{"ram_announcement", 1, Request(0x92), 1, TOLMARIX_DEVICE_ERROR, 1, false},
        StoreFailure{"ram_first_transfer", 1, kWrite, 1, TOLMARIX_OK, 3, true},
        StoreFailure{"ram_last_transfer", 1, kWrite, 2, TOLMARIX_DEVICE_ERROR, 3, true}),
    CaseName<StoreFailure>);

}  // namespace
}  // namespace tolmarix::testing
