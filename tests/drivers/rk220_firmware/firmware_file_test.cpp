// Firmware files: the kind a path names, and the image parsed from a file's bytes.
#include "drivers/shared/firmware_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "device/device_memory.h"
#include "support/test_bytes.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::rk220 {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

// Far above the size of the images built here, so a refusal under this limit comes from the
// content and not from the size.
constexpr size_t kNoLimit = size_t{1} << 30;

struct KindCase {
    const char* path;
    bool takes_vqz;
    shared::FirmwareFileKind kind;
};

TEST(FirmwareKindOf, TakesTheFirstKnownTextAnywhereInThePathCaseSensitively) {
    using K = shared::FirmwareFileKind;
    // Together the rows fix the precedence: ".frm" beats both others, and ".vqz", where the driver
    // takes it, beats ".rbn". Position in the path plays no part, so a folder's name can decide
    // the kind.
    const KindCase cases[] = {
        {"image.frm", false, K::Frm},
        {"image.rbn", false, K::Rbn},
        {"image.FRM", false, K::None},  // capitals are another text
        {"image.Rbn", false, K::None},
        {"image.bin", false, K::None},
        {"", false, K::None},
        {"x.rbn.frm", false, K::Frm},  // ".frm" wins in either order
        {"x.frm.rbn", false, K::Frm},
        {"dir.frm/image.rbn", false, K::Frm},
        {"image.frmware", false, K::Frm},  // anywhere, not only at the end
        {"image.vqz", false, K::None},     // a driver without ".vqz" files
        {"image.vqz", true, K::Vqz},
        {"x.vqz.rbn", true, K::Vqz},
        {"x.vqz.frm", true, K::Frm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(shared::FirmwareKindOf(c.path, c.takes_vqz), c.kind);
    }
    EXPECT_EQ(shared::FirmwareKindOf(nullptr, true), K::None);
}

TEST(ParseFrmFile, PadsWithErasedBytesToWholeWordsAndXorsTheWords) {
    // Five bytes make two little-endian words, 0x04030201 and 0xFFFFFF05. The padding takes part
    // in the check, which comes to 0xFBFCFD04, while size keeps the unpadded 5.
    const auto five = shared::ParseFrmFile(Bytes{1, 2, 3, 4, 5}, kNoLimit);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->size, 5u);
    EXPECT_THAT(five->bytes, ElementsAre(1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(five->check, 0x04030201u ^ 0xFFFFFF05u);

    const auto eight = shared::ParseFrmFile(Bytes{1, 2, 3, 4, 0x10, 0x20, 0x30, 0x40}, kNoLimit);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->bytes.size(), 8u);  // a whole number of words gets no padding
    EXPECT_EQ(eight->check, 0x44332211u);
}

TEST(ParseFrmFile, RefusesAnEmptyImageAndOneTheRequestsCannotCarry) {
    EXPECT_FALSE(shared::ParseFrmFile(Bytes{}, kNoLimit));
    EXPECT_FALSE(shared::ParseFrmFile(Bytes(9, 0), 8));  // 12 padded bytes
    // The limit is held against the padded length: 7 bytes would fit in 7, but they grow to 8.
    EXPECT_FALSE(shared::ParseFrmFile(Bytes(7, 0), 7));  // the padding alone exceeds the limit
    EXPECT_TRUE(shared::ParseFrmFile(Bytes(8, 0), 8));
}

using testing::VqzFile;

TEST(ParseVqzFile, ReadsTheVersionDigitsAndTheCheckWord) {
    // The helper takes the payload, then four version digits, one to a byte. Each gives one hex
    // digit, the first the highest: 0E 04 01 02 reads as 0xE412.
    const auto v = shared::ParseVqzFile(VqzFile({1, 2, 3, 4, 5, 6, 7, 8}, {0x0E, 0x04, 0x01, 0x02}), kNoLimit);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->version, 0xE412u);
    EXPECT_TRUE(v->valid());
    EXPECT_EQ(v->image.size, 8u);
    EXPECT_THAT(v->image.bytes, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(v->image.check, 0x04030201u ^ 0x08070605u);

    // The third argument replaces the check word. A mismatch does not make parsing fail, so a
    // caller has to ask valid() as well as test the result.
    const auto bad = shared::ParseVqzFile(VqzFile({1, 2, 3, 4}, {0x0E, 0x04, 0, 0}, 0x12345678), kNoLimit);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->check_word, 0x12345678u);
    EXPECT_FALSE(bad->valid());
}

TEST(ParseVqzFile, CompletesAShortPayloadWordWithTheTrailerBytesThatFollow) {
    // 6 payload bytes: the last word ends with the first two version digits.
    const auto v = shared::ParseVqzFile(VqzFile({1, 2, 3, 4, 5, 6}, {0x0E, 0x05, 0x00, 0x0B}), kNoLimit);
    ASSERT_TRUE(v);
    // As with ".frm" files, size counts the payload alone, here 6, while bytes holds the 8 of the
    // completed words.
    EXPECT_EQ(v->image.size, 6u);
    EXPECT_THAT(v->image.bytes, ElementsAre(1, 2, 3, 4, 5, 6, 0x0E, 0x05));
    // The file's check covers its whole words before the check word: here (14 - 4) / 4 = 2.
    EXPECT_EQ(v->computed, 0x04030201u ^ 0x050E0605u);
    // The two digits borrowed for the last word still count as version digits.
    EXPECT_EQ(v->version, 0xE50Bu);
}

TEST(ParseVqzFile, RefusesAFileWithoutPayloadBeforeItsTrailer) {
    // The bound is included: a file of exactly the trailer's length has no payload and is refused
    // like an empty one.
    for (size_t n = 0; n <= shared::kVqzTrailerBytes; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(shared::ParseVqzFile(Bytes(n, 0), kNoLimit));
    }
    EXPECT_FALSE(shared::ParseVqzFile(VqzFile(Bytes(9, 0), {0xE, 4, 0, 0}), 8));
}

TEST(ParseRbnFile, PadsToWholeBlocksAndMustReachTheEndOfTheDataArea) {
    // The end is an offset counted from address 0, not the length of the data area, so an image
    // must also cover everything before that area.
    constexpr size_t kEnd = size_t{kDataAreaAddress} + kDataAreaBytes;
    // One whole block of 256 short: rounding up adds nothing here, so the image ends before the
    // area does.
    EXPECT_FALSE(shared::ParseRbnFile(Bytes(kEnd - 256, 0), kNoLimit));
    EXPECT_FALSE(shared::ParseRbnFile(Bytes{}, kNoLimit));

    const auto exact = shared::ParseRbnFile(Bytes(kEnd, 0x11), kNoLimit);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->bytes.size(), kEnd);

    // 255 bytes short still rounds up to the end of the area.
    const auto short_block = shared::ParseRbnFile(Bytes(kEnd - 255, 0x11), kNoLimit);
    ASSERT_TRUE(short_block);
    EXPECT_EQ(short_block->bytes.size(), kEnd);
    // The file's last byte sits at kEnd - 256; from the next index on there is only 0xFF padding.
    EXPECT_EQ(short_block->bytes[kEnd - 256], 0x11);
    EXPECT_EQ(short_block->bytes[kEnd - 255], 0xFF);

    const auto longer = shared::ParseRbnFile(Bytes(kEnd + 5, 0x22), kNoLimit);
    ASSERT_TRUE(longer);
    // Five bytes past the end open a new block, which 251 bytes of 0xFF complete.
    EXPECT_EQ(longer->bytes.size(), kEnd + 256);
    EXPECT_TRUE(std::all_of(longer->bytes.begin() + kEnd + 5, longer->bytes.end(),
                            [](uint8_t b) { return b == 0xFF; }));
    // The file itself fits this limit, but its padded length, kEnd + 256, is one byte over.
    EXPECT_FALSE(shared::ParseRbnFile(Bytes(kEnd + 5, 0), kEnd + 255));
}

TEST(ReadFirmwareFile, ReadsTheWholeFileUpToTheLimit) {
    testing::TempDir dir;
    const std::string path = dir.file("image.frm");
    Bytes content(200000);
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, so a small
    // shift in the data would show.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7);
    testing::WriteFile(path, content);

    Bytes read;
    EXPECT_EQ(shared::ReadFirmwareFile(path.c_str(), content.size(), read), 1);
    EXPECT_EQ(read, content);
    // The limit is inclusive: the exact size passed above, one less fails. The buffer still held
    // the earlier content, so this also shows that a failure empties it instead of leaving old or
    // partial data.
    EXPECT_EQ(shared::ReadFirmwareFile(path.c_str(), content.size() - 1, read), 0);
    EXPECT_TRUE(read.empty());

    testing::WriteFile(path, {});
    // An empty file is read successfully; refusing it is left to the parsers. An empty buffer
    // therefore does not tell failure from success, only the return value does.
    EXPECT_EQ(shared::ReadFirmwareFile(path.c_str(), 16, read), 1);
    EXPECT_TRUE(read.empty());
}

TEST(ReadFirmwareFile, FailsForAMissingFileADirectoryAndNoPath) {
    testing::TempDir dir;
    // Starts with one byte so that the last check can show it was dropped.
    Bytes read{1};
    EXPECT_EQ(shared::ReadFirmwareFile(dir.file("missing.frm").c_str(), 16, read), 0);
    // The directory exists and carries a firmware extension, so neither a missing path nor its
    // name explains the refusal.
    std::filesystem::create_directory(dir.file("folder.frm"));
    EXPECT_EQ(shared::ReadFirmwareFile(dir.file("folder.frm").c_str(), 16, read), 0);
    EXPECT_EQ(shared::ReadFirmwareFile(nullptr, 16, read), 0);
    EXPECT_TRUE(read.empty());
}

}  // namespace
}  // namespace tolmarix::rk220
