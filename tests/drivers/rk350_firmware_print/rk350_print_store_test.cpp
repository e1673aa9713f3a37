// The RK350's print images: a BMP file or a record laid on the 192-dot head mirrored, packed one
// bit a dot, and stored twice in the ROM area (flash at 0x70000) or the RAM area, with the
// geometry recorded in the driver and in the device.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/rk350/rk350_print_store.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk350/rk350_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using testing::Out;
using testing::Pause;
using testing::Picture;
using testing::RasterBit;
using testing::Join;
using testing::Strings;
using testing::Then;
using Bytes = std::vector<uint8_t>;

constexpr int kLine = 24;

class Rk350PrintStore : public testing::Rk350Test {
protected:
    std::string File(Picture& picture, const std::string& name = "print.bmp") {
        const std::string path = dir.file(name);
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }
    Bytes Written() const {
        Bytes out;
        for (const auto& e : bus.transcript())
            if (e.op == sim::Op::Write && e.ok) out.insert(out.end(), e.data.begin(), e.data.end());
        return out;
    }
    Bytes& Buffer(int selector) { return scanner().state.memory.buffer[selector]; }
    Bytes RomFlash(size_t n) {
        const auto& f = scanner().state.memory.flash;
        return Bytes(f.begin() + kRomPrintImageAddress, f.begin() + kRomPrintImageAddress + n);
    }
    // The geometry as the open read it, with one pair replaced.
    rk350::PrintImageGeometry OpenedWith(int image, int32_t bytes_per_line, int32_t lines) const {
        rk350::PrintImageGeometry g{0, 0, 0, 0};  // what the simulated device holds at first
        (image == 0 ? g.rom_bytes_per_line : g.ram_bytes_per_line) = bytes_per_line;
        (image == 0 ? g.rom_lines : g.ram_lines) = lines;
        return g;
    }
    const rk350::PrintImageGeometry kOld{0, 0, 0, 0};

    testing::TempDir dir;
};

// Canvas dots 191, 190, 189, 188 take 201, 200, 129, 128; only values above 128 and odd print.
TEST_F(Rk350PrintStore, EightBitPixelsLieAgainstTheRightEdgeAndPackByTheOddRule) {
    OpenAndSwitchOn();
    Picture p(4, 1, 8);
    p.at(0, 0) = 201;
    p.at(0, 1) = 200;
    p.at(0, 2) = 129;
    p.at(0, 3) = 128;
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 1), TOLMARIX_OK);
    Bytes expected(23, 0xFF);
    expected.push_back(0xF5);
    EXPECT_EQ(Buffer(kBufferRamPrintImage), expected);
}

struct Placement {
    const char* name;
    int32_t width;
    int32_t bits;
    int first_dot;  // the image's dots, all clear pixels; every other dot prints white (1)
    int last_dot;
};

void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class Rk350Placement : public Rk350PrintStore, public ::testing::WithParamInterface<Placement> {};

TEST_P(Rk350Placement, ImageOccupiesItsDotsAndTheRestIsWhite) {
    const Placement& c = GetParam();
    OpenAndSwitchOn();
    Picture p(c.width, 2, c.bits, 0x00);  // row fill bytes too: they must not be placed
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 1), TOLMARIX_OK);
    const Bytes& raster = Buffer(kBufferRamPrintImage);
    ASSERT_EQ(raster.size(), 2u * kLine);
    for (int row = 0; row < 2; ++row)
        for (int dot = 0; dot < 192; ++dot) {
            const bool image = dot >= c.first_dot && dot <= c.last_dot;
            ASSERT_EQ(RasterBit(raster, row, dot), !image) << "row " << row << " dot " << dot;
        }
}

INSTANTIATE_TEST_SUITE_P(Widths, Rk350Placement,
                         ::testing::Values(Placement{"OneBit100", 100, 1, 28, 127},
                                           Placement{"OneBit192", 192, 1, 0, 191},
                                           Placement{"OneBit33", 33, 1, 31, 63},
                                           Placement{"EightBit100", 100, 8, 92, 191},
                                           Placement{"EightBit5", 5, 8, 187, 191},
                                           Placement{"EightBit192", 192, 8, 0, 191}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixel p of a 192-pixel 1-bit row lands on dot 191 - p, rows in file order.
TEST_F(Rk350PrintStore, OneBitImageOfTheHeadsWidthIsMirroredExactly) {
    OpenAndSwitchOn();
    Picture p(192, 2, 1, 0x00);
    for (int x : {0, 1, 7, 8, 100, 191}) p.set_bit(0, x, true);
    p.set_bit(1, 5, true);
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 1), TOLMARIX_OK);
    const Bytes& raster = Buffer(kBufferRamPrintImage);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 192; ++x) {
            const bool set = (p.at(row, x / 8) >> (7 - x % 8)) & 1;
            ASSERT_EQ(RasterBit(raster, row, 191 - x), set) << row << " " << x;
        }
}

// The ROM store of 300 lines: twice the address, the data length, the buffer write and 7200
// bytes, then one program request and the geometry with bit 15 set.
TEST_F(Rk350PrintStore, RomImageGoesTwiceThenIsProgrammedAndItsGeometryRecorded) {
    OpenRk350();  // the ROM store does not need the scanner switched on
    Picture p(192, 300, 8, 0x00);
    for (int row = 0; row < 300; ++row) p.at(row, row % 192) = 255;
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    const Strings pass = {Out(0x91, 0x0000, 0x0007), Out(0xB1, 7200, 0), Out(0x92, 7200, 0x4000)};
    EXPECT_THAT(Seen(), ElementsAreArray(Join({pass, pass,
                                               {Out(0x97, 7200, 0x4000), Out(0x96, 0x8018, 300)}})));
    const Bytes written = Written();
    ASSERT_EQ(written.size(), 2u * 7200);
    const Bytes raster(written.begin(), written.begin() + 7200);
    EXPECT_EQ(Bytes(written.begin() + 7200, written.end()), raster);
    EXPECT_EQ(RomFlash(7200), raster);
    for (int row = 0; row < 300; ++row) ASSERT_TRUE(RasterBit(raster, row, 191 - row % 192));
    EXPECT_EQ(driver().print_geometry, OpenedWith(0, 24, 300));
    EXPECT_EQ(scanner().state.print_geometry.rom_bytes_per_line, 24);
    EXPECT_EQ(scanner().state.print_geometry.rom_lines, 300);
}

TEST_F(Rk350PrintStore, RamImageFromAFileWaitsThenGoesTwice) {
    OpenAndSwitchOn();
    Picture p(100, 300, 1, 0x00);
    EXPECT_EQ(VQ_TPHSaveData(File(p).c_str(), 5), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0x92, 7200, 0x8000), Out(0x92, 7200, 0x8000),
                                    Out(0x96, 24, 300)));
    EXPECT_EQ(Written().size(), 2u * 7200);
    EXPECT_EQ(Buffer(kBufferRamPrintImage).size(), 7200u);
    EXPECT_EQ(driver().print_geometry, OpenedWith(1, 24, 300));
    EXPECT_EQ(scanner().state.memory.programs, 0);
}

// The RAM store from a file asks for the scanner switched on and the motor stopped before it
// opens the file; the ROM store does not.
TEST_F(Rk350PrintStore, RamStoreFromAFileNeedsTheScannerOnAndTheMotorStopped) {
    OpenRk350();
    EXPECT_EQ(VQ_TPHSaveData(dir.file("absent.bmp").c_str(), 5), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHSaveData(dir.file("absent.bmp").c_str(), 1), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), IsEmpty());
}

// Images the head cannot take are refused with nothing sent and the geometry as it was.
TEST_F(Rk350PrintStore, UnusableImagesSendNothing) {
    OpenAndSwitchOn();
    Picture four(8, 2, 4);
    Picture wide8(193, 1, 8), wide1(193, 1, 1), tall(8, 8193, 8), fits(8, 8192, 8);
    Picture deep(8, 2, 8);
    std::string deep_path = File(deep, "deep.bmp");
    {
        Bytes bytes = testing::ReadFile(deep_path);
        bytes[28] = 24;
        testing::WriteFile(deep_path, bytes);
    }
    const struct {
        std::string path;
        int result;
    } cases[] = {
        {File(four, "four.bmp"), TOLMARIX_PRINT_IMAGE},
        {deep_path, TOLMARIX_PRINT_IMAGE},
        {File(wide8, "wide8.bmp"), TOLMARIX_PRINT_IMAGE},
        {File(wide1, "wide1.bmp"), TOLMARIX_PRINT_IMAGE},
        {File(tall, "tall.bmp"), TOLMARIX_PRINT_IMAGE},
        {dir.file("absent.bmp"), TOLMARIX_FILE_ERROR},
    };
    bus.clear_transcript();
    for (int image : {0, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path + " image " + std::to_string(image));
            EXPECT_EQ(VQ_TPHSaveData(c.path.c_str(), image), c.result);
        }
    EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT"))));
    EXPECT_EQ(driver().print_geometry, kOld);
    // The last line the ROM area holds.
    EXPECT_EQ(VQ_TPHSaveData(File(fits, "fits.bmp").c_str(), 0), TOLMARIX_OK);
    EXPECT_EQ(driver().print_geometry.rom_lines, 8192);
}

// A record handed over is stored as the RAM image without the scanner tests or the pause, and
// released with its data whatever the answer (the sanitizer run sees a leak or a reuse).
TEST_F(Rk350PrintStore, RecordIsStoredAsTheRamImageAndReleased) {
    OpenRk350();  // scanner off: the record store does not ask
    Picture p(4, 3, 8, 0x00);
    for (int row = 0; row < 3; ++row) p.at(row, 0) = 201;
    EXPECT_EQ(VQ_TPHSaveRAMBuf(p.handed_over()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 72, 0x8000), Out(0x92, 72, 0x8000), Out(0x96, 24, 3)));
    Bytes line(23, 0xFF);
    line.push_back(0xF1);  // dots 188 to 190 hold 0, dot 191 the 201
    EXPECT_EQ(Buffer(kBufferRamPrintImage), Then(Then(line, line), line));
}

TEST_F(Rk350PrintStore, RecordsItCannotTakeAreRefusedAndReleased) {
    OpenAndSwitchOn();
    Picture colour(4, 2, 24), four(4, 2, 4), wide(193, 2, 8);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(colour.handed_over()), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(four.handed_over()), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(wide.handed_over()), TOLMARIX_PRINT_IMAGE);
    auto* empty = static_cast<ScanImage*>(std::malloc(sizeof(ScanImage)));
    *empty = {4, 2, 8, nullptr};
    EXPECT_EQ(VQ_TPHSaveRAMBuf(empty), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(Seen(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
