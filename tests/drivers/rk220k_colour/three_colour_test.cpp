// The three-colour image: each pixel's code from its two samples, the words and their order,
// unpacking back to every pixel's place, and the reader that delivers it from a scan.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "api/connection_state.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "drivers/rk220k/three_colour.h"
#include "tests/drivers/rk220k_colour/colour_fixture.h"

namespace tolmarix::rk220k {
namespace {

using testing::Bytes;
using testing::Record;

TEST(ThreeColour, APixelIsWhiteRedOrBlackByItsTwoSamples) {
    struct Case {
        uint8_t s1, s2, code;
    };
    const Case cases[] = {{200, 200, kCodeWhite}, {200, 100, kCodeRed}, {200, 128, kCodeBlack},
                          {128, 200, kCodeBlack}, {129, 127, kCodeRed}, {129, 129, kCodeWhite},
                          {0, 0, kCodeBlack},     {128, 0, kCodeBlack}};
    for (const Case& c : cases) EXPECT_EQ(ClassifyPixel(c.s1, c.s2), c.code) << +c.s1 << "," << +c.s2;
}

// The two raw rows that classify to the given codes, line after line.
Bytes RowsOf(const std::vector<Bytes>& lines) {
    Bytes raw;
    for (const Bytes& codes : lines) {
        for (const uint8_t c : codes) raw.push_back(c == kCodeBlack ? 100 : 200);
        for (const uint8_t c : codes) raw.push_back(c == kCodeWhite ? 200 : c == kCodeRed ? 100 : 50);
    }
    return raw;
}

TEST(ThreeColour, EightPixelsMakeAWordLastPixelFirstWithRedByTheWordsPlace) {
    // The last 16 pixels of a line: the word at place 1 (odd), then the word at place 0 (even).
    const Bytes eight = {kCodeBlack, kCodeWhite, kCodeRed,   kCodeRed,
                         kCodeWhite, kCodeWhite, kCodeBlack, kCodeBlack};
    Bytes line(16);
    std::copy(eight.begin(), eight.end(), line.begin());
    std::copy(eight.begin(), eight.end(), line.begin() + 8);
    Bytes out(4);
    PackThreeColour(RowsOf({line}).data(), 16, 1, out.data());
    EXPECT_EQ(out, (Bytes{0xB3, 0x83, 0x83, 0xB3}));  // words 0x83B3 (even), 0xB383 (odd)
}

TEST(ThreeColour, WordsRunBackwardsFromTheLastLine) {
    const Bytes white(8, kCodeWhite), black(8, kCodeBlack);
    Bytes out(4);
    PackThreeColour(RowsOf({white, black}).data(), 8, 2, out.data());
    EXPECT_EQ(out, (Bytes{0xFF, 0xFF, 0x00, 0x00}));  // the black last line first
}

TEST(ThreeColour, UnpackingGivesBackEveryCodeAtItsLineAndColumn) {
    std::mt19937 random(7);
    const struct {
        uint32_t width;
        int64_t lines;
    } sizes[] = {{8, 1}, {16, 3}, {864, 5}, {1728, 4}, {20, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        std::vector<Bytes> lines(static_cast<size_t>(size.lines), Bytes(size.width));
        for (Bytes& l : lines)
            for (uint8_t& c : l) c = static_cast<uint8_t>(random() % 3);
        Bytes packed(static_cast<size_t>(size.lines) * ThreeColourLineBytes(size.width), 0xEE);
        PackThreeColour(RowsOf(lines).data(), size.width, size.lines, packed.data());
        const ScanImage image{static_cast<int32_t>(size.width), static_cast<int32_t>(size.lines),
                              16, packed.data()};
        Bytes codes(packed.size() * 4 + size.width * size.lines, 0xEE);
        RK220K_UnpackThreeColor(&image, codes.data());
        const uint32_t held = size.width / 8 * 8;  // columns the words hold
        for (size_t i = 0; i < lines.size(); ++i)
            for (uint32_t x = 0; x < size.width; ++x)
                ASSERT_EQ(codes[i * size.width + x], x < size.width - held ? kCodeWhite : lines[i][x])
                    << "line " << i << " column " << x;
        EXPECT_EQ(codes[lines.size() * size.width], 0xEE);
    }
}

class ThreeColourReader : public testing::ColourPipeTest {};

ColourImageSettings Mode(uint8_t mode, uint32_t deskew = 0) {
    ColourImageSettings s;
    s.scan_color = mode;
    s.deskew_option = deskew;
    return s;
}

TEST_F(ThreeColourReader, DeliversTheTwoPlanesOfEveryLineButTheLastAsWords) {
    constexpr uint32_t W = 1728;
    sim::ColourFace face = testing::PatternFace(W, 30);
    Send(sim::ColourMarkerStream(face, {.scan_color = 2, .width = W}));  // 60 rows, 2 chunks
    Record first(W, 200, 200 * W / 4), second(W, 200, 200 * W / 4);
    ASSERT_EQ(RK220K_ReadThreeColorScanData(&first.image, &second.image, W, 6246, 0, 0, Mode(2)), 1);
    const int32_t n = 75 / 2 - 1;  // 2 chunks: 75 rows
    EXPECT_EQ(first.image.height, n);
    EXPECT_EQ(first.image.bits, 16);
    EXPECT_EQ(second.image.bits, 16);
    EXPECT_EQ(second.image.width, 1728);
    EXPECT_EQ(second.image.height, 0);
    EXPECT_TRUE(first.guard_intact());
    EXPECT_EQ(first.storage[static_cast<size_t>(n) * W / 4], Record::kGuard);

    Bytes codes(static_cast<size_t>(n) * W);
    RK220K_UnpackThreeColor(&first.image, codes.data());
    for (int line : {0, 13, 29})
        for (uint32_t x : {0u, 1u, 900u, W - 1}) {
            const uint8_t s1 = testing::Level(kBlue, static_cast<int>(x), 29 - line);
            const uint8_t s2 = testing::Level(kGreen, static_cast<int>(x), 29 - line);
            EXPECT_EQ(codes[static_cast<size_t>(line) * W + x], ClassifyPixel(s1, s2))
                << "line " << line << " column " << x;
        }
    EXPECT_EQ(second.storage[0], Record::kGuard);
}

TEST_F(ThreeColourReader, OutsideTheTwoPlaneModesOnlyTheGeometryIsSet) {
    for (const uint8_t mode : {0, 4, 6, 9}) {
        SCOPED_TRACE(+mode);
        Send(testing::Chunks(Bytes(2 * 1728 * 10, 200)));
        Record first(1728, 200, 200 * 1728 / 4, 8, 0);
        ASSERT_EQ(RK220K_ReadThreeColorScanData(&first.image, nullptr, 1728, 6246, 0, 0, Mode(mode)), 1);
        EXPECT_EQ(first.image.bits, 16);
        EXPECT_EQ(first.image.height, 37);  // the rows of one chunk
        EXPECT_EQ(first.storage, Bytes(200 * 1728 / 4, Record::kGuard));
    }
}

TEST_F(ThreeColourReader, FewerThanTwoLinesGiveAnEmptyImage) {
    g_imageDpi = 300;
    for (const uint32_t width : {65024u, 40000u}) {  // one row of a chunk; one and a part
        SCOPED_TRACE(width);
        Send(testing::Chunks(Bytes(100, 200)));
        Record first(static_cast<int32_t>(width), 10, 10 * width / 4);
        ASSERT_EQ(RK220K_ReadThreeColorScanData(&first.image, nullptr, width, 6246, 0, 0,
                                                Mode(1, 1)),
                  1);
        EXPECT_EQ(first.image.height, 0);
        EXPECT_EQ(TheStoredDeskewImage().height, 0);
        EXPECT_EQ(first.storage[0], Record::kGuard);
    }
}

TEST_F(ThreeColourReader, WithTheDeskewOptionTheTwoPlanesAreStoredAtSixteenBits) {
    Send(testing::Chunks(Bytes(2 * 1728 * 30, 180)));  // 2 chunks: 75 rows
    Record first(1728, 200, 200 * 1728 / 4);
    ASSERT_EQ(RK220K_ReadThreeColorScanData(&first.image, nullptr, 1728, 6246, 0, 0, Mode(3, 1)), 1);
    const StoredDeskewImage& stored = TheStoredDeskewImage();
    EXPECT_EQ(stored.width, 1728);
    EXPECT_EQ(stored.height, 36);
    EXPECT_EQ(stored.bits, 16);
    EXPECT_EQ(stored.bytes, 75u * 1728);
}

}  // namespace
}  // namespace tolmarix::rk220k
