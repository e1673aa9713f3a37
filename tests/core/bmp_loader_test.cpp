// Loading 1- and 8-bit BMP files into a record: the library's own files as they were written,
// other programs' files through their headers and palettes as they look, and refusing files
// that are not usable.
#include "core/bmp_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>

#include "api/test_reset.h"
#include "core/bmp_writer.h"
#include "support/image_tool.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using testing::Le32At;
using testing::ReadFile;
using testing::WriteFile;
using Bytes = std::vector<uint8_t>;

// Overwrites four bytes in place, lowest first, so 62 becomes 3E 00 00 00. The vector does not
// grow: it must already reach at + 4.
void PutLe32(Bytes& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

class BmpLoaderTest : public ::testing::Test {
protected:
    // Runs after a test that a failed ASSERT ended early too, so a buffer still in the record is
    // freed then. Null data is fine here, as free ignores it.
    ~BmpLoaderTest() override {
        std::free(record.data);
        ResetLibraryForTests();
    }
    // A valid file written by the library's writer, its bytes counting up from 7 (every value
    // of a byte at 8 bits once the rows hold 256 bytes).
    std::string Written(int32_t width, int32_t height, int32_t bits) {
        // Rows are padded to whole 32-bit words: 37 pixels at 8 bits are 296 bits, (296 + 31) / 32
        // = 10 words, so 40 bytes a row, 3 of them fill.
        rows.assign(static_cast<size_t>((width * bits + 31) / 32 * 4) * height, 0);
        std::iota(rows.begin(), rows.end(), uint8_t{7});
        ScanImage image{width, height, bits, rows.data()};
        const std::string path = dir.file("in.bmp");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a string.
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), 0);
        return path;
    }
    // The record holds data from malloc, as the loader's callers give it.
    void GiveOldData() {
        // malloc, because Forget and the destructor release with free. No file under test is 1
        // pixel wide, so an untouched record can be told from a loaded one.
        record = {1, 1, 8, static_cast<uint8_t*>(std::malloc(4))};
        old = record.data;
    }
    // The record carries no byte count, so the length comes from rows, which must describe the
    // file just loaded. Null data gives an empty vector, which fails the comparison instead of
    // being read.
    Bytes Loaded() const {
        const size_t n = rows.size();
        return record.data == nullptr ? Bytes{} : Bytes(record.data, record.data + n);
    }
    // Nulls the pointer after freeing, so that the destructor does not free the same buffer a
    // second time.
    void Forget() {
        std::free(record.data);
        record.data = nullptr;
    }

    testing::TempDir dir;
    // Both the bytes that Written puts in a file and those that Loaded is compared with; a test
    // that builds other pixels has to set it to match.
    Bytes rows;
    ScanImage record{};
    // The buffer from GiveOldData, kept for comparison; the record stays its owner, so it is not
    // freed through this pointer.
    uint8_t* old = nullptr;
};

TEST_F(BmpLoaderTest, LoadsTheLibrarysOwnFilesExactlyAsWritten) {
    struct Case {
        int32_t width, height, bits;
    };
    // Widths with and without fill: at 8 bits, 37 pixels take 40 bytes and 192 take 192; at 1 bit
    // they take 8 and 24.
    for (const Case c : {Case{37, 8, 8}, Case{192, 3, 8}, Case{37, 5, 1}, Case{192, 260, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.bits));
        const std::string path = Written(c.width, c.height, c.bits);
        GiveOldData();
        ASSERT_EQ(LoadBmp(&record, path.c_str()), 0);
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        EXPECT_EQ(record.bits, c.bits);
        EXPECT_EQ(Loaded(), rows);  // the fill bytes too
        Forget();
    }
}

TEST_F(BmpLoaderTest, ReadsEveryKnownInformationHeaderFromThePixelOffset) {
    for (const int32_t bits : {8, 1}) {
        const Bytes written = ReadFile(Written(21, 4, bits));
        for (const uint32_t size : {40u, 52u, 56u, 108u, 124u}) {
            SCOPED_TRACE(std::to_string(size) + " at " + std::to_string(bits));
            // The longer header's extra bytes (masks, colour space) after the first 40, and
            // three bytes between the palette and the rows.
            Bytes file = written;
            const uint32_t off = Le32At(file, 10);
            // The gap goes in before the header grows, because an insertion at 54 moves the rows
            // and would make off stale. At 8 bits with a 108-byte header, off is 1078 and the rows
            // end up at 1078 + 3 + 68 = 1149.
            file.insert(file.begin() + off, {0xAA, 0xAA, 0xAA});
            file.insert(file.begin() + 54, size - 40, 0x5A);
            PutLe32(file, 14, size);
            PutLe32(file, 10, off + 3 + (size - 40));
            WriteFile(dir.file("long.bmp"), file);
            GiveOldData();
            ASSERT_EQ(LoadBmp(&record, dir.file("long.bmp").c_str()), 0);
            EXPECT_EQ(Loaded(), rows);
            Forget();
        }
    }
}

TEST_F(BmpLoaderTest, UnusableFilesAnswerTwelveAndLeaveTheRecordAsItWas) {
    const auto good = ReadFile(Written(16, 4, 8));
    // Patches a copy of the good file without changing its length, so each case built this way
    // differs from a loadable file in one field.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
        return file;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // The good file has 1078 + 4 × 16 = 1142 bytes. The wrapping header size is 0xFFFFFFF8, which
    // plus 14 gives 6 in 32 bits; the top-down height is -4. Pixel offset 53 is one byte short of
    // the 54 that the two headers take, and 0x1000 = 4096 lies past the end.
    const Case cases[] = {
        {"wrong magic", with(0, {'M', 'B'})},
        {"core header", with(14, {12, 0, 0, 0})},
        {"64-byte header", with(14, {64, 0, 0, 0})},
        {"header size that wraps", with(14, {0xF8, 0xFF, 0xFF, 0xFF})},
        {"width 0", with(18, {0, 0, 0, 0})},
        {"top-down rows", with(22, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"RLE8", with(30, {1, 0, 0, 0})},
        {"bit fields", with(30, {3, 0, 0, 0})},
        {"huge width", with(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"pixel offset inside the headers", with(10, {53, 0, 0, 0})},
        {"pixel offset past the end", with(10, {0x00, 0x10, 0, 0})},
        {"one row missing", std::vector<uint8_t>(good.begin(), good.end() - 16)},
        {"headers cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"empty", {}},
    };
    const std::string path = dir.file("bad.bmp");
    for (const Case& c : cases) {
        WriteFile(path, c.file);
        GiveOldData();
        EXPECT_EQ(LoadBmp(&record, path.c_str()), 12) << c.what;
        // The same pointer and the old width show that a refusal neither replaced the buffer nor
        // filled in part of the record.
        EXPECT_EQ(record.data, old) << c.what;
        EXPECT_EQ(record.width, 1) << c.what;
        Forget();
    }
}

TEST_F(BmpLoaderTest, ADepthOtherThanOneOrEightAnswersTwelve) {
    // The writer accepts both depths, so these files are well formed and the depth alone is the
    // reason for the refusal.
    for (const int32_t bits : {4, 24}) {
        const std::string path = Written(16, 4, bits);
        GiveOldData();
        EXPECT_EQ(LoadBmp(&record, path.c_str()), 12) << bits;
        EXPECT_EQ(record.data, old);
        Forget();
    }
}

TEST_F(BmpLoaderTest, MissingRecordOrFile) {
    const std::string path = Written(16, 4, 8);
    // The file is good here, so the answer 11 can only come from the null record; the calls below
    // have a record and fail on the path with 10.
    EXPECT_EQ(LoadBmp(nullptr, path.c_str()), 11);
    EXPECT_EQ(LoadBmp(&record, dir.file("absent.bmp").c_str()), 10);
    EXPECT_EQ(LoadBmp(&record, ""), 10);
    EXPECT_EQ(LoadBmp(&record, nullptr), 10);
    EXPECT_EQ(record.data, nullptr);
}

// Palette entries: blue, green, red, reserved.
Bytes Entries(std::initializer_list<std::array<uint8_t, 3>> bgr) {
    Bytes out;
    for (const auto& e : bgr) out.insert(out.end(), {e[0], e[1], e[2], 0});
    return out;
}

TEST(BmpPaletteMap, AnEightBitValueBecomesItsEntrysRoundedLuma) {
    // Blue comes first, so {0, 0, 255} is red. The weights 299, 587 and 114 add up to 1000, which
    // is why the grey entry 9, 9, 9 stays 9.
    const Bytes palette = Entries({{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 0, 2}, {9, 9, 9}});
    const auto map = BmpPaletteMap(8, palette.data(), 5);
    EXPECT_EQ(map[0], 76);   // red: 299 × 255 / 1000 = 76.2
    EXPECT_EQ(map[1], 150);  // green: 149.7
    EXPECT_EQ(map[2], 29);   // blue: 29.1
    EXPECT_EQ(map[3], 1);    // 0.6, rounded up
    EXPECT_EQ(map[4], 9);
    for (uint32_t v = 5; v < 256; ++v) ASSERT_EQ(map[v], v) << "no entry: the value itself";
}

TEST(BmpPaletteMap, AOneBitPixelIsWhiteFromGreyLevel128) {
    struct Case {
        const char* what;
        Bytes palette;
        uint32_t count;
        // The map takes a whole byte of eight pixels. In 0x0F the upper four are value 0 and the
        // lower four value 1, so one lookup shows what both entries became.
        uint8_t from_0x0F;  // the byte 0000 1111
    };
    const Case cases[] = {
        {"black, white", Entries({{0, 0, 0}, {255, 255, 255}}), 2, 0x0F},
        {"white, black", Entries({{255, 255, 255}, {0, 0, 0}}), 2, 0xF0},
        {"127 and 128", Entries({{127, 127, 127}, {128, 128, 128}}), 2, 0x0F},
        {"128 and 127", Entries({{128, 128, 128}, {127, 127, 127}}), 2, 0xF0},
        {"both light", Entries({{200, 200, 200}, {255, 255, 255}}), 2, 0xFF},
        {"white only; 1 keeps its value", Entries({{255, 255, 255}}), 1, 0xFF},
        {"no entries", {}, 0, 0x0F},
    };
    for (const Case& c : cases) {
        const auto map = BmpPaletteMap(1, c.palette.data(), c.count);
        EXPECT_EQ(map[0x0F], c.from_0x0F) << c.what;
    }
}

TEST(BmpPaletteMap, AFourBitPixelTakesTheUpperBitsOfItsLevel) {
    // The writer's 4-bit greys (16 i) and steps of 17 both give i back.
    Bytes sixteen, seventeen;
    // The level's upper four bits are kept: for i = 15, both 240 and 255 shifted right by 4 give
    // 15. Each half of a byte then maps to itself, and so does the byte.
    for (uint8_t i = 0; i < 16; ++i) {
        sixteen.insert(sixteen.end(), {uint8_t(16 * i), uint8_t(16 * i), uint8_t(16 * i), 0});
        seventeen.insert(seventeen.end(), {uint8_t(17 * i), uint8_t(17 * i), uint8_t(17 * i), 0});
    }
    for (const Bytes* p : {&sixteen, &seventeen}) {
        const auto map = BmpPaletteMap(4, p->data(), 16);
        for (uint32_t b = 0; b < 256; ++b) ASSERT_EQ(map[b], b);
    }
    // Value 0 becomes 15 and 1 becomes 0, each half on its own, so 0x01 turns into 0xF0. Values 2
    // and 3 have no entry and stay.
    const Bytes inverted = Entries({{255, 255, 255}, {0, 0, 0}});
    const auto map = BmpPaletteMap(4, inverted.data(), 2);
    EXPECT_EQ(map[0x01], 0xF0);
    EXPECT_EQ(map[0x10], 0x0F);
    EXPECT_EQ(map[0x23], 0x23);
}

TEST_F(BmpLoaderTest, APaletteCountsOnlyTheEntriesBeforeThePixels) {
    // An 8-bit file whose pixel offset leaves room for two entries (white, black) of 256
    // counted: values 0 and 1 swap, the others keep their value.
    Bytes file = ReadFile(Written(16, 2, 8));
    // Keeps 8 of the 1024 palette bytes, so the rows now start at 54 + 8 = 62, the offset stored
    // below. 16 pixels need no fill, so the 32 bytes of rows fill the file exactly to its end.
    file.erase(file.begin() + 54 + 8, file.begin() + 1078);
    file[54] = file[55] = file[56] = 255;
    file[58] = file[59] = file[60] = 0;
    PutLe32(file, 10, 62);
    rows.assign(32, 0);
    rows[0] = 0, rows[1] = 1, rows[2] = 2, rows[3] = 255;
    std::copy(rows.begin(), rows.end(), file.begin() + 62);
    // A count of 0 stands for the full 256 in a BMP header, and 1000 is more than 8 bits can
    // index. In each case the pixel offset has to limit the palette to two entries.
    for (const uint32_t counted : {0u, 256u, 1000u}) {
        SCOPED_TRACE(counted);
        PutLe32(file, 46, counted);
        WriteFile(dir.file("short-palette.bmp"), file);
        ASSERT_EQ(LoadBmp(&record, dir.file("short-palette.bmp").c_str()), 0);
        EXPECT_EQ(Bytes(record.data, record.data + 4), (Bytes{255, 0, 2, 255}));
        EXPECT_EQ(record.data[4], 255) << "pixel value 0 again";
        Forget();
    }
}

// Files that ImageMagick writes load as the picture it shows in them.
class BmpLoaderImageTool : public BmpLoaderTest {
protected:
    // A skip in SetUp keeps the test body from running at all.
    void SetUp() override {
        if (!testing::HaveImageTool()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
};

TEST_F(BmpLoaderImageTool, LoadsOtherProgramsFilesAsTheyLook) {
    const testing::GreyPicture picture = testing::DrawnPicture(150, 90);
    const std::string path = dir.file("tool.bmp");
    for (const testing::ToolBmp& c : testing::ToolBmps()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testing::WriteWithImageTool(picture, c.options, c.format + path, dir.file("")));
        const Bytes file = ReadFile(path);
        // Makes sure the tool wrote the header kind this case is meant to cover, as its options
        // alone do not prove it.
        ASSERT_EQ(Le32At(file, 14), c.header);
        const auto seen = testing::ReadWithImageTool(path, 150, 90, dir.file(""));
        ASSERT_TRUE(seen);
        // The expectation comes from what the tool shows for the file, not from the picture handed
        // to it, and it gives Loaded its length.
        rows = testing::StoredRows(*seen, c.bits);
        const auto off = static_cast<ptrdiff_t>(Le32At(file, 10));
        ASSERT_GE(file.size(), off + rows.size());
        // Where as_stored is false, the file's bytes differ from the picture as shown, so a loader
        // that merely copied the rows would fail below.
        EXPECT_EQ(Bytes(file.begin() + off, file.begin() + off + rows.size()) == rows,
                  c.as_stored);

        ASSERT_EQ(LoadBmp(&record, path.c_str()), 0);
        EXPECT_EQ(record.width, 150);
        EXPECT_EQ(record.height, 90);
        EXPECT_EQ(record.bits, c.bits);
        EXPECT_EQ(Loaded(), rows);
        Forget();
    }
}

}  // namespace
}  // namespace tolmarix
