// What the RK220K's scans deliver of a known colour sheet: the raw rows of the buffer scan, the
// planes of each colour mode at each resolution and depth, the three-colour image, and the BMP
// files the colour model writes of them, compared pixel by pixel with the sheet.
#include <string>
#include <tuple>
#include <vector>

#include "drivers/rk220k/three_colour.h"
#include "support/print_fields.h"
#include "tests/drivers/rk220k_scan/rk220k_scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using testing::FaceRow;
using testing::PackedRow;
using testing::Record;

// Scans a pattern sheet in the simulated device and compares the delivered bytes with rows worked
// out from the same sheet. PlanesOf names the channels a colour mode puts in the two records, and
// ExpectedLine turns a channel's row into the bytes expected at a resolution and depth. The order
// of calls matters: OpenScanner creates the sheet that Face reads, Use sets mode and resolution,
// then the pixel size is set and the scan runs. Scans deliver more lines than the sheet has, so
// the comparisons also cover the zero padding after it.
constexpr int kFaceLines = 30;  // at 200 DPI; 15 at 100 DPI
// What the line number 100 set by OpenScanner comes to in the device. The raw-scan records are
// sized by it at three rows a line: 3 × 346 × 1728 = 1793664 bytes.
constexpr uint32_t kDeviceLines = 346;

int Width(int dpi) { return dpi == 100 ? 864 : 1728; }
int FaceLines(int dpi) { return dpi == 100 ? kFaceLines / 2 : kFaceLines; }

// The channels of the rows each record receives in a colour mode (-1: none).
struct Planes {
    int first;
    int second;
};
// Modes 1 to 3 fill both records, modes 4 to 6 the first alone. Mode 0 would fall into the default
// and get blue, so it must not be passed here; its rows are not separated, and its tests use their
// own channel order.
Planes PlanesOf(uint8_t mode) {
    using namespace sim;
    switch (mode) {
        case 1: return {kRedChannel, kGreenChannel};
        case 2: return {kBlueChannel, kGreenChannel};
        case 3: return {kBlueChannel, kRedChannel};
        case 4: return {kRedChannel, -1};
        case 5: return {kGreenChannel, -1};
        default: return {kBlueChannel, -1};
    }
}

class Rk220kScanImages : public testing::Rk220kScanTest {
protected:
    // Needs OpenScanner to have run, as it reads the sheet of the current scanner. Side 0 is the
    // front, any other value the back.
    sim::ColourFace Face(int dpi, int side = 0) {
        const auto& sheet = *scanner().sheet;
        return sim::ColourFaceAt(side == 0 ? sheet.front : sheet.back, dpi);
    }
    // Line `line` of a channel's plane as the scan packs it: the sheet's row, or the zeros the
    // device pads its last transfer with.
    Bytes ExpectedLine(int dpi, int channel, int line, int bits, int side = 0) {
        const size_t width = static_cast<size_t>(Width(dpi));
        // At 200 DPI a line takes 1728, 864 or 216 bytes for 8, 4 and 1 bits; at 100 DPI 864, 432
        // or 108.
        const size_t bytes = bits == 8 ? width : bits == 4 ? width / 2 : width / 8;
        // Read from the library's live state at the moment of the call, so build expected lines
        // while the settings of the scan still hold. The channel is used as an index and must not
        // be the -1 of PlanesOf.
        const uint8_t threshold = state().threshold_cache[static_cast<size_t>(channel)];
        if (line >= FaceLines(dpi)) return Bytes(bytes, 0);
        return PackedRow(FaceRow(Face(dpi, side), channel, line), bits, threshold, bytes);
    }
    testing::TempDir dir;
};

// The buffer scan: every row as it came, unseparated, one row fewer reported than copied.
struct RawCase {
    uint8_t mode;
    int dpi;
    int32_t height;
};

void PrintTo(const RawCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "mode", c.mode, "dpi", c.dpi, "height", c.height);
}

class Rk220kRawScan : public Rk220kScanImages, public ::testing::WithParamInterface<RawCase> {};

TEST_P(Rk220kRawScan, CopiesTheRowsAsTheDeviceSentThem) {
    const RawCase c = GetParam();
    OpenScanner();
    Use(c.mode, c.dpi);
    const int width = Width(c.dpi);
    Record r(1728, 1, 3 * kDeviceLines * 1728);
    ASSERT_EQ(VQ_ScanBuf(&r.image), TOLMARIX_OK);
    EXPECT_EQ(r.image.width, width);
    EXPECT_EQ(r.image.height, c.height);
    EXPECT_EQ(r.image.bits, 24);  // the pixel format the open found

    sim::ColourStreamSettings settings;
    settings.scan_color = c.mode;
    settings.width = width;
    Bytes expected = sim::ColourScanRows(Face(c.dpi), settings);
    // One row more than the reported height is compared. In mode 0 at 200 DPI the height is 111,
    // so 112 rows are checked: 30 lines of three rows make 90, and the last 22 are zeros.
    expected.resize(static_cast<size_t>(c.height + 1) * static_cast<size_t>(width), 0);
    EXPECT_EQ(r.data(0, expected.size()), expected);
    EXPECT_TRUE(r.guard_intact());
    // Bytes left in the pipe would be taken for the start of the next scan.
    EXPECT_EQ(Left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndResolutions, Rk220kRawScan,
    ::testing::Values(RawCase{0, 200, 111}, RawCase{1, 200, 74}, RawCase{2, 200, 74},
                      RawCase{3, 200, 74}, RawCase{4, 200, 36}, RawCase{5, 200, 36},
                      RawCase{6, 200, 36}, RawCase{0, 100, 74}, RawCase{3, 100, 74},
                      RawCase{6, 100, 74}),
    [](const auto& info) {
        return "Mode" + std::to_string(info.param.mode) + "At" + std::to_string(info.param.dpi);
    });

TEST_F(Rk220kScanImages, TheBufferScanTakesTheDepthOfThePixelFormat) {
    OpenScanner();
    Use(4);
    for (const auto& [bits, kept] : {std::pair{8, 8}, {4, 4}, {1, 1}, {16, 5}, {24, 24}}) {
        SCOPED_TRACE(bits);
        ASSERT_EQ(VQ_SetPixelDataSize(static_cast<uint32_t>(bits)), TOLMARIX_OK);
        // The record starts with a depth of 5, a value no scan would write. It survives for pixel
        // size 16, which shows that this size leaves the field alone while 8, 4, 1 and 24 set it.
        Record r(1728, 1, 3 * kDeviceLines * 1728, 5);
        ASSERT_EQ(VQ_ScanBuf(&r.image), TOLMARIX_OK);
        EXPECT_EQ(r.image.bits, kept);
        // Even at 4 bits and 1 bit the first row is a full 1728 bytes, one per pixel.
        EXPECT_EQ(r.data(0, 1728), FaceRow(Face(200), sim::kRedChannel, 0));  // never packed
    }
}

// The select scan of the front: the colour mode's planes in each record at the pixel size.
struct PlaneCase {
    uint8_t mode;
    int dpi;
    // With two channels 75 rows make 37 whole lines for each record. With one channel the height
    // is one below the rows that came: 36 of 37 at 200 DPI, 74 of 75 at 100 DPI.
    int32_t first_lines;
    int32_t second_lines;
};

void PrintTo(const PlaneCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "mode", c.mode, "dpi", c.dpi, "first_lines", c.first_lines,
                                   "second_lines", c.second_lines);
}

class Rk220kPlaneScan : public Rk220kScanImages,
                        public ::testing::WithParamInterface<std::tuple<PlaneCase, int>> {};

TEST_P(Rk220kPlaneScan, EachRecordGetsItsChannelPackedToTheDepth) {
    const auto& [c, bits] = GetParam();
    OpenScanner();
    Use(c.mode, c.dpi);
    ASSERT_EQ(VQ_SetPixelDataSize(static_cast<uint32_t>(bits)), TOLMARIX_OK);
    Record front(1728, 200, 3 * 200 * 1728), back(1728, 200, 200 * 1728);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);

    const Planes planes = PlanesOf(c.mode);
    EXPECT_EQ(front.image.width, Width(c.dpi));
    EXPECT_EQ(front.image.bits, bits);
    EXPECT_EQ(front.image.height, c.first_lines);
    EXPECT_EQ(back.image.height, c.second_lines);
    // The length of one packed line, so that line i starts at i × line: the rows follow each other
    // without a gap at any depth.
    const size_t line = ExpectedLine(c.dpi, planes.first, 0, bits).size();
    for (int i = 0; i < c.first_lines; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(front.data(i * line, line), ExpectedLine(c.dpi, planes.first, i, bits));
        // Modes 4 to 6 have -1 here, which ExpectedLine would turn into a huge index. For them the
        // height of 0 checked above is all there is to say of the second record.
        if (planes.second >= 0) {
            ASSERT_EQ(back.data(i * line, line), ExpectedLine(c.dpi, planes.second, i, bits));
        }
    }
    EXPECT_TRUE(front.guard_intact());
    EXPECT_TRUE(back.guard_intact());
}

INSTANTIATE_TEST_SUITE_P(
    ModesResolutionsAndDepths, Rk220kPlaneScan,
    ::testing::Combine(::testing::Values(PlaneCase{1, 200, 37, 37}, PlaneCase{2, 200, 37, 37},
                                         PlaneCase{3, 200, 37, 37}, PlaneCase{4, 200, 36, 0},
                                         PlaneCase{5, 200, 36, 0}, PlaneCase{6, 200, 36, 0},
                                         PlaneCase{1, 100, 37, 37}, PlaneCase{3, 100, 37, 37},
                                         PlaneCase{5, 100, 74, 0}, PlaneCase{6, 100, 74, 0}),
                       ::testing::Values(8, 4, 1)),
    [](const auto& info) {
        const PlaneCase& c = std::get<0>(info.param);
        return "Mode" + std::to_string(c.mode) + "At" + std::to_string(c.dpi) + "In" +
               std::to_string(std::get<1>(info.param)) + "Bits";
    });

TEST_F(Rk220kScanImages, ModeZeroDeliversTheThreeRowsOfEachLineUnseparated) {
    OpenScanner();
    for (const int dpi : {200, 100}) {
        SCOPED_TRACE(dpi);
        Use(0, dpi);
        ASSERT_EQ(VQ_SetPixelDataSize(24), TOLMARIX_OK);
        Record front(1728, 200, 3 * 200 * 1728), back(1728, 200, 200 * 1728);
        ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
        EXPECT_EQ(front.image.bits, 24);
        // The height counts rows of one channel, not lines of the sheet: 112 rows are 37 lines and
        // one row over, 75 rows are 25 lines.
        EXPECT_EQ(front.image.height, dpi == 200 ? 112 : 75);
        EXPECT_EQ(back.image.height, 0);
        const size_t width = static_cast<size_t>(Width(dpi));
        const int order[3] = {sim::kBlueChannel, sim::kRedChannel, sim::kGreenChannel};
        for (int row = 0; row < front.image.height; ++row)
            ASSERT_EQ(front.data(row * width, width), ExpectedLine(dpi, order[row % 3], row / 3, 8))
                << row;
    }
}

TEST_F(Rk220kScanImages, TheBackScanReadsTheBack) {
    OpenScanner();
    Use(3);
    ASSERT_EQ(VQ_SetPixelDataSize(8), TOLMARIX_OK);
    Record front(1728, 200, 200 * 1728), back(1728, 200, 200 * 1728);
    // The last argument selects the side: 0 scans the front in the other tests, 3 the back. The
    // back's levels are the front's plus 128, so a front row could not pass for a back one.
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_OK);
    EXPECT_EQ(front.data(0, 1728), ExpectedLine(200, sim::kBlueChannel, 0, 8, 1));
    EXPECT_EQ(back.data(5 * 1728, 1728), ExpectedLine(200, sim::kRedChannel, 5, 8, 1));
}

TEST_F(Rk220kScanImages, ThreeColourScanClassifiesEachPixelByItsTwoPlanes) {
    OpenScanner();
    // The modes with two planes, which the classification needs.
    for (uint8_t mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        Use(mode);
        Record first(1728, 200, 3 * 200 * 1728), second(1728, 200, 200 * 1728);
        ASSERT_EQ(VQ_ScanSelectBuf16(&first.image, &second.image, 0), TOLMARIX_OK);
        EXPECT_EQ(first.image.bits, 16);
        EXPECT_EQ(first.image.width, 1728);
        ASSERT_EQ(first.image.height, 36);  // 75 rows: 37 lines, one fewer
        // Unpacking yields one code byte per pixel, so the buffer must hold width × height bytes.
        Bytes codes(1728 * 36);
        rk220k::RK220K_UnpackThreeColor(&first.image, codes.data());
        const Planes planes = PlanesOf(mode);
        for (int line = 0; line < 36; ++line) {
            const Bytes s1 = ExpectedLine(200, planes.first, line, 8);
            const Bytes s2 = ExpectedLine(200, planes.second, line, 8);
            for (size_t x = 0; x < 1728; ++x)
                ASSERT_EQ(codes[line * 1728 + x], rk220k::ClassifyPixel(s1[x], s2[x]))
                    << line << " " << x;
        }
        EXPECT_TRUE(first.guard_intact());
    }
}

// The BMP files of the colour model, read back: the 24-bit file of a mode-0 scan and the grey
// file of the other modes show the sheet pixel for pixel, the first line of the scan (the
// sheet's bottom row) at the bottom, the device's padding as black lines above it.
uint32_t At32(const Bytes& file, size_t at) { return testing::Le32At(file, at); }

TEST_F(Rk220kScanImages, AColourScanWrittenAsA24BitBmpShowsTheSheet) {
    OpenScanner();
    for (const int dpi : {200, 100}) {
        SCOPED_TRACE(dpi);
        Use(0, dpi);
        ASSERT_EQ(VQ_SetPixelDataSize(24), TOLMARIX_OK);
        Record front(1728, 200, 3 * 200 * 1728);
        // The second record may be null here, as mode 0 puts everything in the first.
        ASSERT_EQ(VQ_ScanSelectBuf(&front.image, nullptr, 0), TOLMARIX_OK);
        const std::string path = dir.file("colour" + std::to_string(dpi) + ".bmp");
        ASSERT_EQ(VQ_SaveBMP(path.c_str(), &front.image, 1), TOLMARIX_OK);

        const Bytes file = testing::ReadFile(path);
        const int width = Width(dpi);
        // Three rows make one line of colour: 112 rows give 37 lines, and the row left over does
        // not reach the file.
        const int lines = front.image.height / 3;
        // 5184 or 2592 bytes, both multiples of 4, so the BMP rows need no fill and the size below
        // is exact.
        const size_t stride = static_cast<size_t>(width) * 3;
        ASSERT_EQ(file.size(), 54 + stride * static_cast<size_t>(lines));
        EXPECT_EQ(At32(file, 18), static_cast<uint32_t>(width));
        EXPECT_EQ(At32(file, 22), static_cast<uint32_t>(lines));
        EXPECT_EQ(testing::Le16At(file, 28), 24u);
        const sim::ColourFace face = Face(dpi);
        for (int r = 0; r < lines; ++r) {
            for (int x = 0; x < width; ++x) {
                const size_t at = 54 + static_cast<size_t>(r) * stride + 3 * static_cast<size_t>(x);
                // BMP rows run from the bottom up, so file row 0 is the sheet's row 29 at 200 DPI.
                // Past the sheet y turns negative, which is why level tests r before it reads a
                // pixel.
                const int y = face.height() - 1 - r;
                const auto level = [&](int c) {
                    return r < face.height() ? face.channel[static_cast<size_t>(c)].at(x, y) : 0;
                };
                // The file holds blue, green, red for each pixel while the device sends its rows
                // as blue, red, green, so swapped channels would show here.
                ASSERT_EQ(file[at], level(sim::kBlueChannel)) << r << " " << x;
                ASSERT_EQ(file[at + 1], level(sim::kGreenChannel)) << r << " " << x;
                ASSERT_EQ(file[at + 2], level(sim::kRedChannel)) << r << " " << x;
            }
        }
    }
}

TEST_F(Rk220kScanImages, EveryOtherColourModeWritesItsFirstPlaneAsAGreyBmp) {
    OpenScanner();
    for (uint8_t mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        Use(mode);
        ASSERT_EQ(VQ_SetPixelDataSize(8), TOLMARIX_OK);
        Record front(1728, 200, 200 * 1728), back(1728, 200, 200 * 1728);
        ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
        const std::string path = dir.file("mode" + std::to_string(mode) + ".bmp");
        ASSERT_EQ(VQ_SaveBMP(path.c_str(), &front.image, 1), TOLMARIX_OK);
        const Bytes file = testing::ReadFile(path);
        // Bytes 10 to 13 of a BMP give the start of the pixels. An 8-bit file has its palette
        // between header and pixels, so a fixed 54 would be wrong here.
        const uint32_t offset = At32(file, 10);
        ASSERT_EQ(At32(file, 22), static_cast<uint32_t>(front.image.height));
        ASSERT_EQ(file.size(), offset + 1728u * static_cast<uint32_t>(front.image.height));
        // File row r is compared with scan line r: the writer keeps the order of the scan, with
        // its first line at the bottom.
        for (int r = 0; r < front.image.height; ++r)
            ASSERT_EQ(Bytes(file.begin() + offset + r * 1728, file.begin() + offset + (r + 1) * 1728),
                      ExpectedLine(200, PlanesOf(mode).first, r, 8))
                << r;
    }
}

TEST_F(Rk220kScanImages, AThreeColourScanWrittenAsABmpHoldsItsCodes) {
    OpenScanner();
    Use(2);
    Record first(1728, 200, 200 * 1728);
    // Mode 2 still reads two planes although the second record is null; the codes below depend on
    // both blue and green.
    ASSERT_EQ(VQ_ScanSelectBuf16(&first.image, nullptr, 0), TOLMARIX_OK);
    const std::string path = dir.file("three.bmp");
    ASSERT_EQ(VQ_SaveBMP(path.c_str(), &first.image, 1), TOLMARIX_OK);
    const Bytes file = testing::ReadFile(path);
    const uint32_t offset = At32(file, 10);
    // One byte per pixel: the record is marked 16 bits, but the file has 1728 bytes for each of
    // its 36 lines, the unpacked codes.
    ASSERT_EQ(file.size(), offset + 1728u * 36u);
    for (int line = 0; line < 36; ++line) {
        const Bytes s1 = ExpectedLine(200, sim::kBlueChannel, line, 8);
        const Bytes s2 = ExpectedLine(200, sim::kGreenChannel, line, 8);
        for (size_t x = 0; x < 1728; ++x)
            ASSERT_EQ(file[offset + line * 1728 + x], rk220k::ClassifyPixel(s1[x], s2[x]))
                << line << " " << x;
    }
}

}  // namespace
}  // namespace tolmarix
