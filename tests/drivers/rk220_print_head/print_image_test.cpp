// Preparing print images: the image mirrored onto the white print-head canvas, blank lines in
// front, the canvas packed to one bit per dot, and the other heads' shapes on the same steps.
#include "drivers/shared/print_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "api/test_reset.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/shared/print_image_transforms.h"
#include "print_head_fixture.h"

namespace tolmarix {
namespace {

using shared::PrintHeadShape;
using testing::Picture;

// A record that owns its malloc data, as the steps expect.
struct Record {
    ScanImage image{};
    // The handed-over record and its data are separate malloc blocks. The record is copied and its
    // block freed at once, while the data block passes to this object.
    explicit Record(const Picture& p) {
        ScanImage* handed = p.handed_over();
        image = *handed;
        std::free(handed);
    }
    // Frees whatever data the record holds at the end, which may be a block that a step put in
    // place of the first. Pass a Record by reference, because a copy would free the same block
    // again.
    ~Record() { std::free(image.data); }
    // Indexes by width and not by the BMP stride, so it fits 8-bit rows with no fill bytes, such
    // as the canvas rows.
    uint8_t at(int row, int column) const {
        return image.data[static_cast<size_t>(row) * image.width + column];
    }
};

// The default shape gives a mirrored canvas of 192 dots by 260 lines, as the tests below check.
constexpr PrintHeadShape kRk220Head{};

class PrintImageTest : public ::testing::Test {
protected:
    ~PrintImageTest() override { ResetLibraryForTests(); }
};

// Every canvas byte outside `placed` columns of the first `rows` rows is white.
void ExpectWhiteOutside(const Record& canvas, int rows, int first, int last) {
    // Both column bounds are inclusive. The assertion ends only this helper at the first wrong
    // byte, and the calling test goes on.
    for (int r = 0; r < canvas.image.height; ++r)
        for (int c = 0; c < canvas.image.width; ++c)
            if (r >= rows || c < first || c > last) {
                ASSERT_EQ(canvas.at(r, c), 255) << "row " << r << " column " << c;
            }
}

TEST_F(PrintImageTest, EightBitImageLandsMirroredFromTheEndOfItsStoredRow) {
    struct Case {
        int32_t width, height;
        int first, last;  // canvas columns that hold image pixels
    };
    // Column x lands at stride - 1 - x: 191 - x for 192 and 190 dots, 99 - x for 100.
    const Case cases[] = {{192, 3, 0, 191}, {100, 50, 0, 99}, {190, 4, 2, 191}, {1, 1, 3, 3}};
    // For 190 dots the stored row is 192 bytes, so the pixels fill columns 191 down to 2. The
    // single pixel has a row of 4 bytes and lands in column 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Picture p(c.width, c.height, 8, /*fill=*/0x00);
        // The values stay below 200, so no image pixel can be mistaken for the white 255 of the
        // canvas.
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x) p.at(r, x) = static_cast<uint8_t>((x + 3 * r) % 200);
        Record rec(p);
        ASSERT_EQ(shared::PlaceOnPrintCanvas(&rec.image, kRk220Head), TOLMARIX_OK);
        EXPECT_EQ(rec.image.width, 192);
        EXPECT_EQ(rec.image.height, 260);
        EXPECT_EQ(rec.image.bits, 8);
        // Taken from the source picture, because the record's width is the canvas width by now.
        const int s = static_cast<int>(p.stride());
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(rec.at(r, s - 1 - x), p.at(r, x)) << "row " << r << " x " << x;
        // The black fill bytes of a row whose width is not a multiple of 4 print nothing.
        ExpectWhiteOutside(rec, c.height, c.first, c.last);
    }
}

TEST_F(PrintImageTest, OneBitImageExpandsEveryPixelMirroredWhateverItsWidth) {
    // Pixel x lands at 8 × stride - 1 - x: 191 - x for 192 dots, 127 - x for 100, 103 and 95.
    for (const int32_t width : {192, 100, 103, 95, 8}) {
        SCOPED_TRACE(width);
        Picture p(width, 2, 1, /*fill=*/0x00);
        // The rows use different patterns, of period three and two, so a pixel shifted by one or
        // taken from the other row shows up.
        for (int x = 0; x < width; ++x) p.set_bit(0, x, x % 3 != 0);
        for (int x = 0; x < width; ++x) p.set_bit(1, x, x % 2 == 0);
        Record rec(p);
        ASSERT_EQ(shared::PlaceOnPrintCanvas(&rec.image, kRk220Head), TOLMARIX_OK);
        // The mirror starts from the end of the stored row, fill bits included. A width of 103 is
        // stored in 16 bytes, so pixel 0 lands in column 127. A width of 8 is stored in 4 bytes,
        // so it lands in column 31.
        const int last = static_cast<int>(8 * p.stride()) - 1;
        for (int x = 0; x < width; ++x) {
            // A set bit becomes white, 255, and a clear bit black, 0.
            ASSERT_EQ(rec.at(0, last - x), x % 3 != 0 ? 255 : 0) << "x " << x;
            ASSERT_EQ(rec.at(1, last - x), x % 2 == 0 ? 255 : 0) << "x " << x;
        }
        ExpectWhiteOutside(rec, 2, last - width + 1, last);
    }
}

TEST_F(PrintImageTest, UnmirroredHeadPlacesEachPixelAtItsColumnPlusTheOffset) {
    // Column 13 is not a multiple of eight, so the offset has to work per dot and not per byte.
    // Zero lines keep the image's own height.
    const PrintHeadShape head{.dots = 1728, .lines = 0, .mirrored = false, .column = 13};
    for (const int32_t bits : {1, 8}) {
        for (const int32_t width : {100, 103}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width));
            Picture p(width, 2, bits, 0x00);
            // Both depths use one pattern, so 1-bit and 8-bit images must give the same canvas.
            auto value = [](int r, int x) { return (x + r) % 3 == 0; };  // white pixels
            for (int r = 0; r < 2; ++r)
                for (int x = 0; x < width; ++x) {
                    if (bits == 1) p.set_bit(r, x, value(r, x));
                    else p.at(r, x) = value(r, x) ? 255 : 0;
                }
            Record rec(p);
            ASSERT_EQ(shared::PlaceOnPrintCanvas(&rec.image, head), TOLMARIX_OK);
            ASSERT_EQ(rec.image.height, 2);
            for (int r = 0; r < 2; ++r)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(rec.at(r, 13 + x), value(r, x) ? 255 : 0) << "row " << r << " x " << x;
            ExpectWhiteOutside(rec, 2, 13, 13 + width - 1);
        }
    }
}

TEST_F(PrintImageTest, PackingSetsABitExactlyForValuesAbove128AndOdd) {
    // The table pins both conditions: 130, 200 and 254 are large enough but even, and 127 is odd
    // but too small. 129 is the smallest value that sets the bit.
    const std::pair<uint8_t, bool> cases[] = {{255, true},  {201, true},  {129, true},
                                              {254, false}, {200, false}, {130, false},
                                              {128, false}, {127, false}, {0, false}};
    for (const auto& [value, bit] : cases) {
        SCOPED_TRACE(int{value});
        Picture p(192, 1, 8, 255);
        p.at(0, 13) = value;  // column 13: byte 1, bit 7 - 5
        Record rec(p);
        ASSERT_EQ(shared::PackPrintImage(&rec.image), TOLMARIX_OK);
        EXPECT_EQ(rec.image.bits, 1);
        EXPECT_EQ(rec.image.width, 192);
        // Column 13 is mask 0x04 of byte 1, so clearing it alone turns 0xFF into 0xFB.
        EXPECT_EQ(rec.image.data[1], bit ? 0xFF : 0xFB);
        EXPECT_EQ(rec.image.data[0], 0xFF);
    }
}

TEST_F(PrintImageTest, PackedLinesAreWholeWordsWithTheDotsPastTheWidthClear) {
    Picture p(20, 2, 8, 255);
    p.rows.assign(40, 255);  // rows of exactly width bytes
    p.rows[20 + 0] = 0;      // row 1, column 0
    Record rec(p);
    rec.image.width = 20;
    ASSERT_EQ(shared::PackPrintImage(&rec.image), TOLMARIX_OK);
    const std::vector<uint8_t> packed(rec.image.data, rec.image.data + 8);
    // Twenty dots need three bytes, and the line is filled to four. The third byte holds four dots
    // and four clear bits, 0xF0. The black dot at the start of row 1 clears the top bit, giving
    // 0x7F.
    EXPECT_EQ(packed, (std::vector<uint8_t>{0xFF, 0xFF, 0xF0, 0x00, 0x7F, 0xFF, 0xF0, 0x00}));
}

TEST_F(PrintImageTest, RasterIsAlways260LinesOf24BytesAndWhiteBelowTheImage) {
    for (const int32_t height : {1, 100, 260}) {
        SCOPED_TRACE(height);
        Picture p(192, height, 8, 0);  // all black
        Record rec(p);
        // The canvas step must come first: it brings the image to 260 lines at 8 bits, and packing
        // takes only 8-bit images.
        ASSERT_EQ(rk220::RK220_FlipToPrintCanvas(&rec.image), TOLMARIX_OK);
        ASSERT_EQ(rk220::RK220_PackImageTo1Bit(&rec.image), TOLMARIX_OK);
        ASSERT_EQ(rec.image.height, 260);
        ASSERT_EQ(shared::PackedLineBytes(rec.image.width), 24);
        // A black image of n lines clears the first n × 24 bytes. The other bytes are white
        // canvas, and at 260 lines none are left.
        for (int i = 0; i < 260 * 24; ++i)
            ASSERT_EQ(rec.image.data[i], i < height * 24 ? 0x00 : 0xFF) << "byte " << i;
    }
}

TEST_F(PrintImageTest, BlankLinesGoInFrontAndTheImageMovesDown) {
    Picture p(4, 2, 8);
    p.rows = {1, 2, 3, 4, 5, 6, 7, 8};
    Record rec(p);
    // Three blank rows of four bytes put twelve white bytes ahead of the eight image bytes, which
    // keep their order.
    ASSERT_EQ(rk220::RK220_ShiftImageDown(&rec.image, 3), TOLMARIX_OK);
    EXPECT_EQ(rec.image.height, 5);
    const std::vector<uint8_t> rows(rec.image.data, rec.image.data + 20);
    EXPECT_EQ(rows, (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PrintImageTest, StepsRefuseWhatTheyCannotTakeAndLeaveTheRecordAsItWas) {
    struct Case {
        const char* step;
        int32_t width, height, bits;
        bool data;
        int expected;
    };
    const Case cases[] = {
        {"canvas", 10, 10, 8, false, TOLMARIX_NO_IMAGE_DATA},
        {"canvas", 0, 10, 8, true, TOLMARIX_PRINT_IMAGE},
        {"canvas", 10, -1, 8, true, TOLMARIX_PRINT_IMAGE},
        {"shift", 10, 10, 8, false, TOLMARIX_NO_IMAGE_DATA},
        {"shift", 10, 10, 1, true, TOLMARIX_PRINT_IMAGE},
        {"pack", 10, 10, 8, false, TOLMARIX_NO_IMAGE_DATA},
        {"pack", 10, 10, 1, true, TOLMARIX_PRINT_IMAGE},  // would read past a 1-bit buffer
        {"rotate", 10, 10, 8, false, TOLMARIX_NO_IMAGE_DATA},
        {"scale", 10, 0, 8, true, TOLMARIX_PRINT_IMAGE},  // nothing to stretch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        // The buffer really holds 4 × 4 pixels while the header may claim 10 × 10, so a refusal
        // has to come before any pixel is touched.
        Record rec(Picture(4, 4, 8, 9));
        if (!c.data) {
            std::free(rec.image.data);
            // The pointer must be cleared after the free, because the record's destructor frees it
            // again and that does nothing on null.
            rec.image.data = nullptr;
        }
        rec.image.width = c.width;
        rec.image.height = c.height;
        rec.image.bits = c.bits;
        // Copies the header and the pointer, not the pixels. An equal pointer afterwards shows
        // that the step did not swap in a new buffer.
        const ScanImage before = rec.image;
        const std::string step = c.step;
        // No step is expected to answer -1, so a misspelled step name in the table fails instead
        // of passing silently.
        int status = -1;
        if (step == "canvas") status = shared::PlaceOnPrintCanvas(&rec.image, kRk220Head);
        if (step == "shift") status = shared::PutBlankRowsInFront(&rec.image, 2);
        if (step == "pack") status = shared::PackPrintImage(&rec.image);
        if (step == "rotate") status = shared::RotatePrintImage(90, &rec.image);
        if (step == "scale") status = shared::StretchPrintImage(&rec.image, 260);
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(rec.image.data, before.data);
        EXPECT_EQ(rec.image.width, before.width);
        EXPECT_EQ(rec.image.height, before.height);
    }
    EXPECT_EQ(shared::PlaceOnPrintCanvas(nullptr, kRk220Head), TOLMARIX_NO_IMAGE_DATA);
}

TEST_F(PrintImageTest, WideHeadTakesTheImageAtItsColumnWithItsOwnHeight) {
    // A 1728-dot head that keeps the image's height: an 8-pixel 1-bit image (stored rows of 4
    // bytes, 32 pixels) lands mirrored in columns 31 - x, unmirrored at the column offset.
    Picture p(8, 10, 1, 0x00);
    for (int r = 0; r < 10; ++r) p.at(r, 0) = 0xA0;  // pixels 0 and 2 set
    {
        Record rec(p);
        ASSERT_EQ(shared::PlaceOnPrintCanvas(&rec.image, {.dots = 1728, .lines = 0}), TOLMARIX_OK);
        EXPECT_EQ(rec.image.width, 1728);
        EXPECT_EQ(rec.image.height, 10);
        EXPECT_EQ(rec.at(9, 31), 255);
        EXPECT_EQ(rec.at(9, 30), 0);
        EXPECT_EQ(rec.at(9, 29), 255);
        EXPECT_EQ(rec.at(9, 24), 0);
        // Column 23 is the first one left of the eight pixels. White here shows that the zero fill
        // of the stored row was not placed as black dots.
        EXPECT_EQ(rec.at(9, 23), 255);
        ASSERT_EQ(shared::PackPrintImage(&rec.image), TOLMARIX_OK);
        EXPECT_EQ(shared::PackedLineBytes(rec.image.width), 216);
        // 0xA0 with its bits reversed by the mirroring is 0x05.
        EXPECT_EQ(rec.image.data[3], 0x05);  // columns 24-31 hold pixels 7 down to 0
    }
    {
        Record rec(p);
        // The canvas ends at column 1727, so from 1722 there is room for six of the eight pixels.
        // The rest must be dropped and not run into the next row.
        const PrintHeadShape shape{.dots = 1728, .lines = 0, .mirrored = false, .column = 1722};
        ASSERT_EQ(shared::PlaceOnPrintCanvas(&rec.image, shape), TOLMARIX_OK);
        EXPECT_EQ(rec.at(0, 1722), 255);  // pixel 0
        EXPECT_EQ(rec.at(0, 1723), 0);
        EXPECT_EQ(rec.at(0, 1724), 255);
        EXPECT_EQ(rec.at(0, 1727), 0);  // pixel 5; pixels 6 and 7 fall off the canvas
        EXPECT_EQ(rec.at(0, 1721), 255);
    }
}

TEST_F(PrintImageTest, QuarterTurnsMoveEachPixelWhereTheAngleSays) {
    // 3 wide, 2 high: row 0 = 1 2 3, row 1 = 4 5 6.
    struct Case {
        int angle;
        int32_t width, height;
        std::vector<uint8_t> rows;
    };
    // The turns are clockwise. At 90 the left column, read upwards, becomes the first row, 4 1; at
    // 270 the right column, read downwards, does, 3 6. Width and height swap for both and stay for
    // 180.
    const Case cases[] = {{90, 2, 3, {4, 1, 5, 2, 6, 3}},
                          {180, 3, 2, {6, 5, 4, 3, 2, 1}},
                          {270, 2, 3, {3, 6, 2, 5, 1, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Picture p(3, 2, 8);
        Record rec(p);
        rec.image.width = 3;
        const uint8_t src[] = {1, 2, 3, 4, 5, 6};
        // The picture's own rows would be four bytes wide. The six pixels are laid down without
        // fill because the turn reads rows of exactly width bytes.
        std::memcpy(rec.image.data, src, 6);
        ASSERT_EQ(rk220::RK220_RotateImage(c.angle, &rec.image), TOLMARIX_OK);
        EXPECT_EQ(rec.image.width, c.width);
        EXPECT_EQ(rec.image.height, c.height);
        EXPECT_EQ(std::vector<uint8_t>(rec.image.data, rec.image.data + 6), c.rows);
    }
    Record rec(Picture(4, 4, 8));
    const uint8_t* before = rec.image.data;
    // An angle that is no quarter turn is refused with the buffer left in place.
    EXPECT_EQ(rk220::RK220_RotateImage(45, &rec.image), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rec.image.data, before);
}

TEST_F(PrintImageTest, StretchCopiesEachRowFromThePreviousTargetThroughItsOwn) {
    // 130 rows, f = 2: row i goes to rows 2i - 2 through 2i, so each target row is taken over by
    // the next source row and nothing reaches the last canvas row. A single row stays alone.
    struct Case {
        int32_t height;
        std::vector<std::pair<int, int>> rows;  // canvas row, source row (-1 white)
    };
    // With 130 rows, source row 1 writes canvas rows 0 to 2, then source row 2 takes over row 2 on
    // its way to row 4. The last source row, 129, ends at 258, which leaves 259 white.
    const Case cases[] = {{130, {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {258, 129}, {259, -1}}},
                          {1, {{0, 0}, {1, -1}, {259, -1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Picture p(4, c.height, 8);
        // Each row holds its own number. These stop at 129, so none looks like the white 255.
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < 4; ++x) p.at(r, x) = static_cast<uint8_t>(r);
        Record rec(p);
        ASSERT_EQ(rk220::RK220_ScaleImageHeight(&rec.image), TOLMARIX_OK);
        ASSERT_EQ(rec.image.height, 260);
        for (const auto& [row, source] : c.rows)
            EXPECT_EQ(rec.at(row, 3), source < 0 ? 255 : source) << "row " << row;
    }
}

TEST_F(PrintImageTest, RowWriterNamesTheFileErrorApartFromTheMissingData) {
    testing::TempDir dir;
    Picture p(8, 2, 8, 7);
    // The view borrows the picture's rows, so the picture must outlive it and nothing here is
    // freed.
    ScanImage image = p.view();
    EXPECT_EQ(rk220::RK220_SaveImageBmp2("", &image), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(rk220::RK220_SaveImageBmp2(dir.file("no/such/dir.bmp").c_str(), &image),
              TOLMARIX_FILE_ERROR);
    ScanImage empty{8, 2, 8, nullptr};
    EXPECT_EQ(rk220::RK220_SaveImageBmp2(dir.file("a.bmp").c_str(), &empty),
              TOLMARIX_NO_IMAGE_DATA);
    ASSERT_EQ(rk220::RK220_SaveImageBmp2(dir.file("b.bmp").c_str(), &image), TOLMARIX_OK);
    const auto bytes = testing::ReadFile(dir.file("b.bmp"));
    // A BMP file header takes 14 bytes and the info header 40, so fewer than 54 could not hold the
    // field read next.
    ASSERT_GE(bytes.size(), 54u);
    // Offset 38 of a BMP file is the horizontal resolution in pixels per metre, stored low byte
    // first.
    EXPECT_EQ(testing::Le32At(bytes, 38), 3790u);
}

}  // namespace
}  // namespace tolmarix
