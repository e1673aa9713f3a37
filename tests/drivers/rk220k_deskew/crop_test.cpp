// Crop to content: the rows and byte columns that hold a run of non-zero bytes, mirrored or
// turned, checked byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drivers/rk220k/crop.h"

namespace tolmarix {
namespace {

using rk220k::RK220K_Crop;
using rk220k::RK220K_CropToContent;

// A record whose data comes from malloc, as the crop frees it; freed at the end.
class PackedImage {
public:
    PackedImage(int width, int height, int bits) : image_{width, height, bits, nullptr} {
        stride_ = (width * bits + 31) / 32 * 4;
        image_.data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(stride_) * height, 1));
    }
    ~PackedImage() { std::free(image_.data); }
    PackedImage(const PackedImage&) = delete;
    PackedImage& operator=(const PackedImage&) = delete;

    uint8_t& byte(int column, int row) { return image_.data[row * stride_ + column]; }
    void Fill(int c0, int c1, int r0, int r1, uint8_t v) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) byte(c, r) = v;
    }
    // The record's rows as they are now, stride bytes each.
    std::vector<std::vector<uint8_t>> Rows() const {
        const int stride = (image_.width * image_.bits + 31) / 32 * 4;
        std::vector<std::vector<uint8_t>> rows;
        for (int r = 0; r < image_.height; ++r)
            rows.emplace_back(image_.data + r * stride, image_.data + (r + 1) * stride);
        return rows;
    }
    ScanImage* record() { return &image_; }
    const ScanImage& image() const { return image_; }

private:
    ScanImage image_;
    int stride_;
};

using Rows = std::vector<std::vector<uint8_t>>;

// A 10 x 10 8-bit image whose content is a block at rows 2 to 5 and columns 3 to 7, each byte
// telling its place (row r, column c: 10r + c + 100).
void DrawBlock(PackedImage& p) {
    for (int r = 2; r <= 5; ++r)
        for (int c = 3; c <= 7; ++c) p.byte(c, r) = static_cast<uint8_t>(100 + 10 * r + c);
}

std::vector<uint8_t> BlockRow(int r) {  // row r of the block, mirrored, then the fill bytes
    std::vector<uint8_t> row;
    for (int c = 7; c >= 3; --c) row.push_back(static_cast<uint8_t>(100 + 10 * r + c));
    row.insert(row.end(), 3, 0);
    return row;
}

TEST(Crop, WithFlagOneMirrorsEachRowOfTheContent) {
    PackedImage p(10, 10, 8);
    DrawBlock(p);
    ASSERT_EQ(RK220K_CropToContent(p.record(), 1), TOLMARIX_OK);
    EXPECT_EQ(p.image().width, 5);
    EXPECT_EQ(p.image().height, 4);
    EXPECT_EQ(p.image().bits, 8);
    EXPECT_EQ(p.Rows(), (Rows{BlockRow(2), BlockRow(3), BlockRow(4), BlockRow(5)}));
}

TEST(Crop, WithAnyOtherFlagAlsoReversesTheRows) {
    for (const uint32_t flag : {0u, 2u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(flag);
        PackedImage p(10, 10, 8);
        DrawBlock(p);
        ASSERT_EQ(RK220K_CropToContent(p.record(), flag), TOLMARIX_OK);
        EXPECT_EQ(p.Rows(), (Rows{BlockRow(5), BlockRow(4), BlockRow(3), BlockRow(2)}));
    }
}

TEST(Crop, KeepsContentThatTouchesTheFirstRowAndColumn) {
    PackedImage p(12, 6, 8);
    p.Fill(0, 3, 0, 2, 7);
    p.byte(0, 0) = 1;
    ASSERT_EQ(RK220K_Crop(p.record(), 1), TOLMARIX_OK);
    EXPECT_EQ(p.image().width, 4);
    EXPECT_EQ(p.image().height, 3);
    EXPECT_EQ(p.Rows(), (Rows{{7, 7, 7, 1}, {7, 7, 7, 7}, {7, 7, 7, 7}}));
}

// The box is where rows hold a run along them and byte columns a run down them: a lone pixel
// or a short stroke outside that does not widen it, and a dot inside it is carried along.
TEST(Crop, BoxIsSetByRunsOnlyWhatLiesInsideIsCarried) {
    PackedImage p(16, 12, 8);
    p.Fill(4, 6, 3, 5, 9);  // the smallest content: 3 x 3
    p.byte(0, 0) = 5;       // alone: no run either way
    p.byte(12, 4) = p.byte(13, 4) = 5;  // two in a row: no run
    ASSERT_EQ(RK220K_CropToContent(p.record(), 1), TOLMARIX_OK);
    EXPECT_EQ(p.image().width, 3);
    EXPECT_EQ(p.image().height, 3);
    EXPECT_EQ(p.Rows(), (Rows{{9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}}));
}

TEST(Crop, FindsNoContentWithoutRunsBothWays) {
    struct Case {
        const char* what;
        void (*draw)(PackedImage&);
    };
    const Case cases[] = {
        {"all zero", [](PackedImage&) {}},
        {"pairs only", [](PackedImage& p) {
             for (int r = 0; r < 12; r += 3) p.Fill(1, 2, r, r + 1, 200);
         }},
        {"one row", [](PackedImage& p) { p.Fill(2, 12, 4, 4, 200); }},
        {"two rows", [](PackedImage& p) { p.Fill(2, 12, 4, 5, 200); }},
        // Columns with runs but no row with three in a row.
        {"every second byte", [](PackedImage& p) {
             for (int c = 0; c < 16; c += 2) p.Fill(c, c, 0, 11, 200);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackedImage p(16, 12, 8);
        c.draw(p);
        const Rows before = p.Rows();
        const uint8_t* data = p.image().data;
        EXPECT_EQ(RK220K_CropToContent(p.record(), 1), TOLMARIX_BMP_DEPTH);
        EXPECT_EQ(p.image().data, data);
        EXPECT_EQ(p.image().width, 16);
        EXPECT_EQ(p.image().height, 12);
        EXPECT_EQ(p.Rows(), before);
    }
}

// At 1 bit the crop keeps whole bytes: 8 pixels each, the bits inside a byte in their order.
// The fill bytes at the end of a row are searched too.
TEST(Crop, OfPackedPixelsMovesWholeBytes) {
    PackedImage p(20, 8, 1);  // 3 bytes of pixels, stride 4: byte 3 is fill
    p.Fill(1, 3, 2, 4, 0x81);
    p.byte(3, 3) = 0x0F;
    ASSERT_EQ(RK220K_CropToContent(p.record(), 1), TOLMARIX_OK);
    EXPECT_EQ(p.image().width, 24);
    EXPECT_EQ(p.image().height, 3);
    EXPECT_EQ(p.image().bits, 1);
    EXPECT_EQ(p.Rows(), (Rows{{0x81, 0x81, 0x81, 0}, {0x0F, 0x81, 0x81, 0}, {0x81, 0x81, 0x81, 0}}));

    PackedImage q(8, 6, 4);  // 4 bytes, stride 4
    q.Fill(0, 2, 1, 3, 0x12);
    ASSERT_EQ(RK220K_CropToContent(q.record(), 0), TOLMARIX_OK);
    EXPECT_EQ(q.image().width, 6);
    EXPECT_EQ(q.Rows(), (Rows{{0x12, 0x12, 0x12, 0}, {0x12, 0x12, 0x12, 0}, {0x12, 0x12, 0x12, 0}}));
}

TEST(Crop, RefusesNoDataAndDepthsItDoesNotServe) {
    ScanImage empty{10, 10, 8, nullptr};
    EXPECT_EQ(RK220K_CropToContent(&empty, 1), TOLMARIX_BMP_NO_RECORD);
    EXPECT_EQ(RK220K_Crop(nullptr, 1), TOLMARIX_BMP_NO_RECORD);
    for (const int bits : {24, 16, 2, 0, -8}) {
        SCOPED_TRACE(bits);
        std::vector<uint8_t> bytes(400, 200);
        ScanImage image{10, 10, bits, bytes.data()};
        EXPECT_EQ(RK220K_CropToContent(&image, 1), TOLMARIX_BMP_DEPTH);
        EXPECT_EQ(image.data, bytes.data());
        EXPECT_EQ(image.width, 10);
    }
    uint8_t one = 200;
    ScanImage flat{0, 10, 8, &one};
    EXPECT_EQ(RK220K_CropToContent(&flat, 1), TOLMARIX_BMP_DEPTH);
}

// The cropped width in pixels must fit the record: the byte columns of a 1-bit record up to
// 268435460 wide would make up to 2147483680 pixels.
TEST(CropSize, IsRefusedWhenTheWidthInPixelsOverflows) {
    const auto fits = rk220k::CropSizeOf(0, 1, 0, 268435454, 1);
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->height, 2);
    EXPECT_EQ(fits->width, 2147483640);
    EXPECT_EQ(fits->stride, 268435456);
    EXPECT_FALSE(rk220k::CropSizeOf(0, 1, 0, 268435455, 1).has_value());
    EXPECT_FALSE(rk220k::CropSizeOf(0, 1, 0, 1073741823, 4).has_value());
    EXPECT_EQ(rk220k::CropSizeOf(2, 5, 3, 7, 8)->stride, 8);
}

}  // namespace
}  // namespace tolmarix
