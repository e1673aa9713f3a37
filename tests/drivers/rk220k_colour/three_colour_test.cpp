// The three-colour image: each pixel's code from its two samples, the words and their order,
// unpacking back to every pixel's place, and the reader that delivers it from a scan.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/connection_state.h"
#include "core/cpu_features.h"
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
    // A first sample up to 128 is black whatever the second is. Above that, the second decides:
    // over 128 is white, under 128 is red, and exactly 128 is black.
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

// Bit 0 stands for the last pixel. Read from the end, the eight pixels put black at bits 0, 1 and
// 7 (0x83) and red at bits 4 and 5 (0x30). Black sets its bit in both bytes. Red sets it in the
// low byte of an even word, giving B3 83, and in the high byte of an odd one, giving 83 B3.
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

// Goes through packing and unpacking, which both run backwards, so each code must return to its
// own line and column. The fixed seed makes a failure repeatable.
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
        // Larger than the codes need, so that a write past the last line lands in the filler,
        // where the check at the end finds it.
        Bytes codes(packed.size() * 4 + size.width * size.lines, 0xEE);
        RK220K_UnpackThreeColor(&image, codes.data());
        // Words are counted from the end of the line, so the columns without a word are the
        // leftmost: at width 20 columns 0 to 3 come back white, whatever was packed.
        const uint32_t held = size.width / 8 * 8;  // columns the words hold
        for (size_t i = 0; i < lines.size(); ++i)
            for (uint32_t x = 0; x < size.width; ++x)
                ASSERT_EQ(codes[i * size.width + x], x < size.width - held ? kCodeWhite : lines[i][x])
                    << "line " << i << " column " << x;
        EXPECT_EQ(codes[lines.size() * size.width], 0xEE);
    }
}

// Each test on the plain path and, where the processor has them, with its vector instructions.
class ThreeColourPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AllowAvx2ForTests(GetParam()); }
    // The switch outlives the test, so the vector path is allowed again for those that follow.
    void TearDown() override { AllowAvx2ForTests(true); }
};

INSTANTIATE_TEST_SUITE_P(Paths, ThreeColourPaths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Avx2" : "Plain"; });

// Widths of whole words, of words that do not fill a block of four, and of a part word.
constexpr uint32_t kWidths[] = {8, 16, 24, 32, 40, 56, 864, 1728, 13, 20, 7};

TEST_P(ThreeColourPaths, EveryBitOfAWordFollowsItsPixelsSamplesAndTheWordsPlace) {
    std::mt19937 random(3);
    for (const uint32_t width : kWidths) {
        SCOPED_TRACE(width);
        const int64_t n = 5;
        // Two rows for each line: the first samples, then the second samples.
        Bytes raw(2 * width * n);
        // The near values run from 126 to 130, so they include 128 itself, where the vector path
        // could easily differ from the plain comparison.
        for (uint8_t& v : raw)  // half of them about 128, where the codes change
            v = static_cast<uint8_t>(random() % 2 ? 126 + random() % 5 : random());
        // One byte more than the words take, as a guard.
        Bytes words(n * ThreeColourLineBytes(width) + 1, 0xEE);
        PackThreeColour(raw.data(), width, n, words.data());
        for (int64_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < width / 8; ++j)
                for (uint32_t m = 0; m < 8; ++m) {
                    // Each word takes two bytes, the low one first.
                    const size_t at = static_cast<size_t>(i) * ThreeColourLineBytes(width) + 2 * j;
                    const unsigned low = (words[at] >> m) & 1u, high = (words[at + 1] >> m) & 1u;
                    const size_t line = static_cast<size_t>(n - 1 - i);
                    // At width 20, word 1 covers columns 11 down to 4, and columns 0 to 3 are in
                    // no word.
                    const size_t x = width - 1 - (8 * j + m);
                    const uint8_t code = ClassifyPixel(raw[2 * line * width + x],
                                                       raw[(2 * line + 1) * width + x]);
                    const bool red = code == kCodeRed, black = code == kCodeBlack;
                    SCOPED_TRACE(::testing::Message() << "word-line " << i << " word " << j
                                                      << " pixel " << m);
                    // The red bit changes byte with the word's place in its line, while black sets
                    // both and white neither.
                    ASSERT_EQ(low, black || (red && j % 2 == 0));
                    ASSERT_EQ(high, black || (red && j % 2 == 1));
                }
        EXPECT_EQ(words.back(), 0xEE);
    }
}

// Any word, not only one the packer makes: both bits black, neither white, one red.
TEST_P(ThreeColourPaths, UnpackingReadsEachPixelByItsTwoBits) {
    std::mt19937 random(5);
    for (const uint32_t width : kWidths) {
        SCOPED_TRACE(width);
        Bytes words(ThreeColourLineBytes(width));
        for (uint8_t& v : words) v = static_cast<uint8_t>(random());
        Bytes row(width + 1, 0xEE);
        UnpackThreeColourLine(words.data(), width, row.data());
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t k = width - 1 - x, j = k / 8, m = k % 8;
            uint8_t want = kCodeWhite;
            // Columns beyond the whole words are white; at width 7 that is the whole row.
            if (j < width / 8) {
                const unsigned set = ((words[2 * j] >> m) & 1u) + ((words[2 * j + 1] >> m) & 1u);
                want = set == 2 ? kCodeBlack : set == 0 ? kCodeWhite : kCodeRed;
            }
            ASSERT_EQ(row[x], want) << "column " << x;
        }
        EXPECT_EQ(row[width], 0xEE);
    }
}

class ThreeColourReader : public testing::ColourPipeTest {};

ColourImageSettings Mode(uint8_t mode, uint32_t deskew = 0) {
    ColourImageSettings s;
    s.scan_color = mode;
    s.deskew_option = deskew;
    return s;
}

// The 60 rows sent fill two chunks, 130048 bytes, which hold 75 whole rows of 1728. Two rows make
// a line, so there are 37 lines, and leaving out the last gives 36. The count comes from the bytes
// read and not from the 30 lines of the face.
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
    // The second record gets the width and bits but no lines, as the words carry both planes.
    EXPECT_EQ(second.image.height, 0);
    EXPECT_TRUE(first.guard_intact());
    EXPECT_EQ(first.storage[static_cast<size_t>(n) * W / 4], Record::kGuard);

    Bytes codes(static_cast<size_t>(n) * W);
    RK220K_UnpackThreeColor(&first.image, codes.data());
    for (int line : {0, 13, 29})
        for (uint32_t x : {0u, 1u, 900u, W - 1}) {
            // Blue is the first row of a pair and green the second, in the order ClassifyPixel
            // takes them.
            const uint8_t s1 = testing::Level(kBlue, static_cast<int>(x), 29 - line);
            const uint8_t s2 = testing::Level(kGreen, static_cast<int>(x), 29 - line);
            EXPECT_EQ(codes[static_cast<size_t>(line) * W + x], ClassifyPixel(s1, s2))
                << "line " << line << " column " << x;
        }
    EXPECT_EQ(second.storage[0], Record::kGuard);
}

// Here each row counts as a line: one chunk holds 37 rows of 1728, and the height is 37 with no
// halving and no line left out. The filled storage shows that no pixel was written.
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
    // Both widths give one whole row, as 65024 / 40000 is 1.6. Then 1 / 2 - 1 would be -1, and the
    // height must come out as 0 instead, in the record and in the stored image alike.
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

// The stored height is the 36 lines delivered, but all 75 rows are kept, three more than those
// lines use. The height and the byte count therefore have to be read separately.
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
