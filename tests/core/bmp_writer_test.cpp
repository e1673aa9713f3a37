// The grey BMP writer: every header field, the palettes, the resolution and the refusals.
#include "core/bmp_writer.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <numeric>

#include "api/test_reset.h"
#include "core/connection_state.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using testing::Le16At;
using testing::Le32At;
using testing::ReadFile;

// A record whose rows are numbered, so that row order shows in the file.
struct Record {
    // The height is that of one page, while the buffer holds the rows of all pages. The numbering
    // wraps from 255 to 0, and image points into bytes, so the record must outlive its use.
    Record(int32_t width, int32_t height, int32_t bits, uint32_t pages = 1)
        : bytes(static_cast<size_t>((width * bits + 31) / 32 * 4) * height * pages) {
        std::iota(bytes.begin(), bytes.end(), uint8_t{1});
        image = {width, height, bits, bytes.data()};
    }
    std::vector<uint8_t> bytes;
    ScanImage image;
};

#ifndef _WIN32
// A file-size limit for the process, with writes beyond it failing (no SIGXFSZ), for as long as
// it lives: the later tests of the program write larger files.
struct FileSizeLimit {
    // The signal is ignored before the limit is lowered, so no write can meet the limit while
    // SIGXFSZ would still end the process.
    explicit FileSizeLimit(rlim_t bytes) : disposition(signal(SIGXFSZ, SIG_IGN)) {
        if (getrlimit(RLIMIT_FSIZE, &kept) != 0) return;
        // Only the soft limit drops; the hard one stays, because a process without privileges
        // could not raise it again afterwards.
        const rlimit limit{bytes, kept.rlim_max};
        set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        // Restored only if it was changed: after a failed getrlimit, kept holds no real limit to
        // put back. The signal follows last, once larger writes are allowed again.
        if (set) setrlimit(RLIMIT_FSIZE, &kept);
        signal(SIGXFSZ, disposition);
    }
    // A copy would restore the limit and the signal a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void (*disposition)(int);
    rlimit kept{};
    // Tells the test whether the limit is in force; without it the write would simply succeed.
    bool set = false;
};
#endif

class BmpWriterTest : public ::testing::Test {
protected:
    // Runs after each test, even one that ASSERT ended early; some tests here change the global
    // g_imageDpi.
    ~BmpWriterTest() override { ResetLibraryForTests(); }
    testing::TempDir dir;
};

TEST_F(BmpWriterTest, AnEightBitPageAt200DpiIsTheWorkedExample) {
    Record record(100, 10, 8);
    const std::string path = dir.file("scan.bmp");
    ASSERT_EQ(SaveBmp(path.c_str(), &record.image, 1), 0);

    const auto file = ReadFile(path);
    // 14 + 40 bytes of headers and 256 × 4 of palette make 1078; ten rows of 100 bytes, which need
    // no fill, bring it to 2078.
    ASSERT_EQ(file.size(), 2078u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32At(file, 2), 2078u);   // bfSize
    EXPECT_EQ(Le16At(file, 6), 0u);
    EXPECT_EQ(Le16At(file, 8), 0u);
    EXPECT_EQ(Le32At(file, 10), 1078u);  // bfOffBits
    EXPECT_EQ(Le32At(file, 14), 40u);
    EXPECT_EQ(Le32At(file, 18), 100u);
    EXPECT_EQ(Le32At(file, 22), 10u);
    EXPECT_EQ(Le16At(file, 26), 1u);
    EXPECT_EQ(Le16At(file, 28), 8u);
    EXPECT_EQ(Le32At(file, 30), 0u);
    EXPECT_EQ(Le32At(file, 34), 1000u);
    // Two whole hundreds of dpi at 3940 each.
    EXPECT_EQ(Le32At(file, 38), 7880u);
    EXPECT_EQ(Le32At(file, 42), 7880u);
    EXPECT_EQ(Le32At(file, 46), 0u);
    EXPECT_EQ(Le32At(file, 50), 0u);
    for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(Le32At(file, 54 + 4 * i), i | i << 8 | i << 16) << i;
    }
    // The rows as they lie in the buffer, in one piece.
    EXPECT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), file.begin() + 1078));
}

TEST_F(BmpWriterTest, OffsetsPalettesAndSizesFollowTheDepth) {
    struct Case {
        int32_t width, height, bits;
        uint32_t pages, offBits, imageBytes;
        std::vector<uint32_t> palette;  // first entries as B | G << 8 | R << 16
    };
    // The offset is 54 plus 4 bytes per palette entry: 2 entries give 62, 16 give 118 and 256 give
    // 1078. Rows round up to 4 bytes, so 5 pixels at 24 bits, 120 bits, take 16 bytes.
    const Case cases[] = {
        {101, 3, 8, 1, 1078, 104 * 3, {0x000000, 0x010101, 0x020202}},
        {10, 4, 1, 1, 62, 4 * 4, {0x000000, 0xFFFFFF}},
        {3, 5, 4, 1, 118, 4 * 5, {0x000000, 0x101010, 0x202020}},
        {50, 50, 8, 2, 1078, 52 * 100, {0x000000, 0x010101}},
        // A 24-bit record keeps the two-entry palette and its offset of 62.
        {5, 2, 24, 1, 62, 16 * 2, {0x000000, 0xFFFFFF}},
        {7, 2, 16, 1, 62, 16 * 2, {0x000000, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        Record record(c.width, c.height, c.bits, c.pages);
        const std::string path = dir.file("depth.bmp");
        ASSERT_EQ(SaveBmp(path.c_str(), &record.image, c.pages), 0);
        const auto file = ReadFile(path);
        ASSERT_EQ(file.size(), c.offBits + c.imageBytes);
        EXPECT_EQ(Le32At(file, 2), c.offBits + c.imageBytes);
        EXPECT_EQ(Le32At(file, 10), c.offBits);
        // Pages are stacked into one picture: two of 50 rows are stored as a height of 100.
        EXPECT_EQ(Le32At(file, 22), static_cast<uint32_t>(c.height) * c.pages);
        EXPECT_EQ(Le16At(file, 28), static_cast<uint32_t>(c.bits));
        EXPECT_EQ(Le32At(file, 34), c.imageBytes);
        for (size_t i = 0; i < c.palette.size(); ++i) EXPECT_EQ(Le32At(file, 54 + 4 * i), c.palette[i]);
        if (c.bits == 4) {
            // Steps of 16 end at 240, so the lightest 4-bit grey is not full white, unlike in the
            // row writer's palette.
            EXPECT_EQ(Le32At(file, 54 + 4 * 15), 0xF0F0F0u);
        }
        EXPECT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), file.begin() + c.offBits));
    }
}

TEST_F(BmpWriterTest, PixelsPerMetreCountWholeHundredsOfDpi) {
    struct Case {
        int dpi;
        uint32_t pelsPerMeter;
    };
    Record record(8, 1, 8);
    // The division drops the remainder: 158 counts as 1 × 3940, and 99 as 0, which leaves the
    // resolution fields at zero.
    for (const Case c : {Case{100, 3940}, Case{158, 3940}, Case{200, 7880}, Case{300, 11820},
                         Case{99, 0}}) {
        g_imageDpi = c.dpi;
        const std::string path = dir.file("dpi.bmp");
        ASSERT_EQ(SaveBmp(path.c_str(), &record.image, 1), 0);
        const auto file = ReadFile(path);
        EXPECT_EQ(Le32At(file, 38), c.pelsPerMeter) << c.dpi;
        EXPECT_EQ(Le32At(file, 42), c.pelsPerMeter) << c.dpi;
    }
}

TEST_F(BmpWriterTest, RefusalsTouchNoFile) {
    Record record(16, 4, 8);
    ScanImage noData = record.image;
    noData.data = nullptr;
    struct Case {
        const char* what;
        ScanImage image;
        uint32_t pages;
        int status;
    };
    // The buffer holds just 64 bytes, so the oversized cases have to be refused before any row is
    // read. In the last one, 2 × INT32_MAX = 4294967294 rows would fit an unsigned 32-bit field
    // but not the signed height.
    const Case cases[] = {
        {"no data", noData, 1, 11},
        {"width 0", {0, 4, 8, record.bytes.data()}, 1, 8},
        {"negative width", {-16, 4, 8, record.bytes.data()}, 1, 8},
        {"height 0", {16, 0, 8, record.bytes.data()}, 1, 8},
        {"negative height", {16, -4, 8, record.bytes.data()}, 1, 8},
        {"depth 2", {16, 4, 2, record.bytes.data()}, 1, 8},
        {"depth 32", {16, 4, 32, record.bytes.data()}, 1, 8},
        {"depth 0", {16, 4, 0, record.bytes.data()}, 1, 8},
        {"pages 0", record.image, 0, 8},
        {"pages 3", record.image, 3, 8},
        {"too large for the format", {INT32_MAX, 4, 8, record.bytes.data()}, 1, 8},
        {"rows beyond a signed height", {16, INT32_MAX, 8, record.bytes.data()}, 2, 8},
    };
    const std::string path = dir.file("refused.bmp");
    for (const Case& c : cases) {
        EXPECT_EQ(SaveBmp(path.c_str(), &c.image, c.pages), c.status) << c.what;
        // Checked after each case, since all share one path and a file left by one would otherwise
        // be blamed on another.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // A null record answers 11, like one without data; a null or empty path answers 10.
    EXPECT_EQ(SaveBmp(path.c_str(), nullptr, 1), 11);
    EXPECT_EQ(SaveBmp("", &record.image, 1), 10);
    EXPECT_EQ(SaveBmp(nullptr, &record.image, 1), 10);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(BmpWriterTest, AFileThatCannotBeCreatedAnswersTen) {
    Record record(16, 4, 8);
    // The parent directories do not exist, so opening the file for writing fails.
    EXPECT_EQ(SaveBmp(dir.file("missing/dir/x.bmp").c_str(), &record.image, 1), 10);
}

TEST_F(BmpWriterTest, AWriteThatFailsAnswersTenAndLeavesNoFile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a file size limit for the process";
#else
    // The process may write files of 1000 bytes at most; a 2078-byte BMP cannot be completed.
    const FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.set);
    Record record(100, 10, 8);
    const std::string path = dir.file("full.bmp");
    EXPECT_EQ(SaveBmp(path.c_str(), &record.image, 1), 10);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The same failure answers 11 here and 10 from SaveBmp, so callers cannot treat the two
    // writers' statuses alike; neither leaves a partial file.
    EXPECT_EQ(SaveBmpRows(path.c_str(), &record.image), 11);
    EXPECT_FALSE(std::filesystem::exists(path));
#endif
}

TEST_F(BmpWriterTest, TheRowWriterUsesItsOwnResolutionPaletteAndFileAnswer) {
    Record record(3, 6, 4);
    const std::string path = dir.file("rows.bmp");
    // Set to show that it has no effect here: SaveBmp would store 3 × 3940 = 11820, while this
    // writer stores 3790.
    g_imageDpi = 300;
    ASSERT_EQ(SaveBmpRows(path.c_str(), &record.image), 0);
    const auto file = ReadFile(path);
    ASSERT_EQ(file.size(), 118u + 4 * 6);
    EXPECT_EQ(Le32At(file, 22), 6u);
    EXPECT_EQ(Le32At(file, 38), 3790u);
    EXPECT_EQ(Le32At(file, 42), 3790u);
    // Greys go in steps of 17, from 0x11 for entry 1 to 15 × 17 = 255 for the last.
    EXPECT_EQ(Le32At(file, 54 + 4), 0x111111u);
    EXPECT_EQ(Le32At(file, 54 + 4 * 15), 0xFFFFFFu);
    EXPECT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), file.begin() + 118));
    // A file that cannot be created answers 11, while an empty path still answers 10.
    EXPECT_EQ(SaveBmpRows(dir.file("missing/x.bmp").c_str(), &record.image), 11);
    EXPECT_EQ(SaveBmpRows("", &record.image), 10);
}

TEST_F(BmpWriterTest, TheRowWriterTakesEightBitRowsWidthBytesApartAndPadsThem) {
    // Rows of 3 bytes one after the other, as the print-image steps leave them.
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    // Built by hand, because Record would space the rows 4 bytes apart.
    const ScanImage image{3, 2, 8, bytes.data()};
    const std::string path = dir.file("narrow.bmp");
    ASSERT_EQ(SaveBmpRows(path.c_str(), &image), 0);
    const auto file = ReadFile(path);
    ASSERT_EQ(file.size(), 1078u + 2 * 4);
    // Each row of 3 gets one zero byte of fill, so the second starts at 1078 + 4. Reading the
    // source 4 bytes apart would put 5 there instead of 4.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1078, file.end()),
              std::vector<uint8_t>({1, 2, 3, 0, 4, 5, 6, 0}));
}

}  // namespace
}  // namespace tolmarix
