// Storing print images in the RK220G: the family's stores on the RK220G's own print head
// (192 dots by 260 lines), a BMP file as the ROM or the RAM image and a record handed over.
#include "rk220g_print_fixture.h"

namespace tolmarix {
namespace {

using namespace testing::print_head_names;

// A grey picture: black where (x + row) is a multiple of 3, white elsewhere.
Picture Pattern(int32_t width, int32_t height) {
    Picture p(width, height, 8);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) p.at(r, x) = (x + r) % 3 == 0 ? 0 : 255;
    return p;
}

// The pattern as the 192-dot head prints it: column x at 191 - x, the rows below it white.
void ExpectPatternRaster(std::span<const uint8_t> raster, int32_t height) {
    ASSERT_EQ(raster.size(), kRasterBytes);
    for (int r = 0; r < 260; ++r)
        for (int x = 0; x < 192; ++x) {
            const bool white = r >= height || (x + r) % 3 != 0;
            ASSERT_EQ(RasterBit(raster, r, 191 - x), white) << "row " << r << " x " << x;
        }
}

class Rk220gPrintStore : public testing::Rk220gPrintTest {
protected:
    std::vector<uint8_t> Written() const { return testing::WrittenBytes(bus); }
};

TEST_F(Rk220gPrintStore, AreaZeroProgramsTheRasterIntoFlashAtTheRomImageAddress) {
    auto& scanner = OpenPrinter();
    Picture p = Pattern(192, 100);
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB1, 6240, 0),
                                    Out(0x92, 6240, 0x4000), Out(0x97, 6240, 0x4000)));
    ExpectPatternRaster(sim::RomPrintImage(scanner, kRasterBytes), 100);
    EXPECT_EQ(scanner.state.memory.programs, 1);
}

TEST_F(Rk220gPrintStore, AnyOtherAreaStoresTheRamImage) {
    for (const uint32_t area : {1u, 7u}) {
        SCOPED_TRACE(area);
        auto& scanner = OpenPrinter();
        Picture p = Pattern(192, 260);
        ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), area), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 6240, 0x8000)));
        ExpectPatternRaster(scanner.state.memory.buffer[2], 260);
        EXPECT_EQ(scanner.state.memory.programs, 0);
    }
}

TEST_F(Rk220gPrintStore, HandedOverRecordBecomesTheRamImage) {
    auto& scanner = OpenPrinter();
    EXPECT_EQ(VQ_TPHSaveRAMBuf(Pattern(150, 40).handed_over()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 6240, 0x8000)));
    EXPECT_EQ(Written(), scanner.state.memory.buffer[2]);
    const auto& raster = scanner.state.memory.buffer[2];
    ASSERT_EQ(raster.size(), kRasterBytes);
    // Column x of the 150-pixel record (rows of 152 bytes) at 151 - x; its two fill bytes and
    // the columns past its row white.
    for (int r = 0; r < 260; ++r)
        for (int c = 0; c < 192; ++c) {
            const int x = 151 - c;
            const bool white = r >= 40 || x < 0 || x >= 150 || (x + r) % 3 != 0;
            ASSERT_EQ(RasterBit(raster, r, c), white) << "row " << r << " column " << c;
        }
}

TEST_F(Rk220gPrintStore, UnusableImagesAreRefusedWithNothingSent) {
    OpenPrinter();
    Picture wide = Pattern(193, 10), tall = Pattern(192, 261);
    EXPECT_EQ(VQ_TPHSaveData(File(wide).c_str(), 0), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(VQ_TPHSaveData(File(tall).c_str(), 1), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(VQ_TPHSaveData(dir.file("missing.bmp").c_str(), 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(wide.handed_over()), TOLMARIX_PRINT_IMAGE);  // released
    ScanImage* empty = Pattern(192, 10).handed_over();
    std::free(empty->data);
    empty->data = nullptr;
    EXPECT_EQ(VQ_TPHSaveRAMBuf(empty), TOLMARIX_NO_IMAGE_DATA);  // released
    EXPECT_EQ(VQ_TPHSaveRAMBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_THAT(Written(), IsEmpty());
}

TEST_F(Rk220gPrintStore, TakesTheSizeOfItsOwnPrintHeadNotTheRk220s) {
    // What the RK220's own-size stores leave behind in its state must not shrink the RK220G's.
    auto& scanner = OpenPrinter();
    rk220::g_rk220.tph_width = 100;
    rk220::g_rk220.tph_height = 50;
    Picture full = Pattern(192, 260);
    ASSERT_EQ(VQ_TPHSaveData(File(full).c_str(), 1), TOLMARIX_OK);
    ExpectPatternRaster(scanner.state.memory.buffer[2], 260);
    ASSERT_EQ(VQ_TPHSaveRAMBuf(full.handed_over()), TOLMARIX_OK);

    state().tph_width = 100;
    EXPECT_EQ(VQ_TPHSaveData(File(full).c_str(), 1), TOLMARIX_PRINT_IMAGE);
}

}  // namespace
}  // namespace tolmarix
