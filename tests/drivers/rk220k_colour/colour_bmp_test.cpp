// The colour driver's BMP files: the 24-bit picture of a mode-0 scan, the grey picture, the
// three-colour picture read back pixel by pixel, and the reader of 1-, 4- and 8-bit files with
// the files it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "api/test_reset.h"
#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "drivers/rk220k/colour_bmp.h"
#include "drivers/rk220k/three_colour.h"
#include "support/image_tool.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::rk220k {
namespace {

using testing::Le16At;
using testing::Le32At;
using testing::ReadFile;
using testing::WriteFile;
using Bytes = std::vector<uint8_t>;

// Fills in just the mode and the calibration flag, so the other settings keep the defaults of
// ColourImageSettings. With no second argument the planes are taken in the order used outside a
// calibration.
ColourImageSettings Mode(uint8_t mode, uint32_t calibrating = 0) {
    ColourImageSettings s;
    s.scan_color = mode;
    s.calibrating = calibrating;
    return s;
}

// Shared by the writer and the reader tests. The order of the members matters: out is built from
// dir, so dir has to be declared first, and the temporary directory outlives the body of the
// destructor.
class ColourBmp : public ::testing::Test {
protected:
    // Releases whatever the last load left in record, also when an ASSERT ended the test early. A
    // test that frees record.data itself must therefore set it to nullptr, or the buffer would be
    // freed twice here.
    ~ColourBmp() override {
        std::free(record.data);
        ResetLibraryForTests();
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

    testing::TempDir dir;
    std::string out = dir.file("out.bmp");
    ScanImage record{};
};

// Three planes a line: plane p of line r at column x holds 10r + 3p + x (low byte).
Bytes ThreePlanes(uint32_t width, int lines) {
    Bytes rows(static_cast<size_t>(width) * 3 * static_cast<size_t>(lines));
    for (int r = 0; r < lines; ++r)
        for (int p = 0; p < 3; ++p)
            for (uint32_t x = 0; x < width; ++x)
                rows[(static_cast<size_t>(3 * r + p)) * width + x] = static_cast<uint8_t>(10 * r + 3 * p + x);
    return rows;
}

TEST_F(ColourBmp, AModeZeroRecordIsA24BitPictureOfAThirdOfItsRows) {
    Bytes rows = ThreePlanes(1728, 100);
    // The record's height counts plane rows: 300 rows are 100 picture lines of three planes. A
    // line of 1728 pixels takes 5184 bytes, already a multiple of 4, so the sizes below contain no
    // fill.
    const ScanImage image{1728, 300, 24, rows.data()};
    for (const int dpi : {100, 200}) {
        SCOPED_TRACE(dpi);
        g_imageDpi = dpi;
        ASSERT_EQ(SaveColourBmp(out.c_str(), &image, Mode(0)), 0);
        const Bytes file = ReadFile(out);
        ASSERT_EQ(file.size(), 54u + 5184 * 100);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Le32At(file, 2), 54u + 5184 * 100);
        EXPECT_EQ(Le32At(file, 10), 54u);
        EXPECT_EQ(Le32At(file, 14), 40u);
        EXPECT_EQ(Le32At(file, 18), 1728u);
        EXPECT_EQ(Le32At(file, 22), 100u);
        EXPECT_EQ(Le16At(file, 26), 1u);
        EXPECT_EQ(Le16At(file, 28), 24u);
        EXPECT_EQ(Le32At(file, 30), 0u);
        EXPECT_EQ(Le32At(file, 34), 5184u * 100);
        // The resolution fields are expected to be the same 7880 pixels a metre, about 200 DPI, in
        // both rounds of the loop, so g_imageDpi has no influence on this form.
        EXPECT_EQ(Le32At(file, 38), 7880u);
        EXPECT_EQ(Le32At(file, 42), 7880u);
        EXPECT_EQ(Le32At(file, 46), 0u);
        EXPECT_EQ(Le32At(file, 50), 0u);
    }
}

TEST_F(ColourBmp, EachPixelTakesItsBytesFromThePlanesInTheOrderOfTheScan) {
    struct Case {
        uint32_t calibrating;
        int blue, green, red;  // planes
    };
    const Case cases[] = {{0, 0, 2, 1}, {1, 1, 0, 2}};
    constexpr uint32_t kWidth = 5;  // rows of 15 bytes and one of fill
    Bytes rows = ThreePlanes(kWidth, 4);
    const ScanImage image{kWidth, 12, 24, rows.data()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calibrating);
        ASSERT_EQ(SaveColourBmp(out.c_str(), &image, Mode(0, c.calibrating)), 0);
        const Bytes file = ReadFile(out);
        ASSERT_EQ(file.size(), 54u + 16 * 4);
        Bytes expected;
        // Lines are expected in the order of the record, without a flip, and the single fill byte
        // of each has to be 0. Comparing the whole pixel area also catches a plane read from a
        // neighbouring line.
        for (int r = 0; r < 4; ++r) {
            for (uint32_t x = 0; x < kWidth; ++x)
                for (const int p : {c.blue, c.green, c.red})
                    expected.push_back(static_cast<uint8_t>(10 * r + 3 * p + static_cast<int>(x)));
            expected.push_back(0);
        }
        EXPECT_EQ(Bytes(file.begin() + 54, file.end()), expected);
    }
}

TEST_F(ColourBmp, TheColourFormsRefuseWhatTheyCannotWriteAndLeaveNoFile) {
    Bytes rows(1728 * 3 * 2, 9);
    using Save = int (*)(const char*, const ScanImage*, const ColourImageSettings&);
    // Both functions share one signature, so one table can drive them. The first picks the 24-bit
    // or the grey form by the mode in the settings; the second has a single form and refuses modes
    // that do not fit it.
    const Save grey_or_24 = SaveColourBmp, three = SaveThreeColourBmp;
    struct Case {
        const char* what;
        Save save;
        uint8_t mode;
        const char* path;
        ScanImage image;
        int result;
    };
    const std::string missing_dir = dir.file("no/such/dir.bmp");
    // Each case has one flaw, so the table fixes the code for each reason but not which check
    // comes first: 4 for the name, 11 for missing data, 10 for a file that cannot be created, 8
    // for a record of the wrong depth or without a line, 7 for the mode. Two plane rows count as
    // no line, since a 24-bit line needs three.
    const Case cases[] = {
        {"24-bit, empty name", grey_or_24, 0, "", {1728, 6, 24, rows.data()}, 4},
        {"24-bit, no name", grey_or_24, 0, nullptr, {1728, 6, 24, rows.data()}, 4},
        {"24-bit, no data", grey_or_24, 0, out.c_str(), {1728, 6, 24, nullptr}, 11},
        {"24-bit, not creatable", grey_or_24, 0, missing_dir.c_str(), {1728, 6, 24, rows.data()}, 10},
        {"24-bit form of an 8-bit record", grey_or_24, 0, out.c_str(), {1728, 6, 8, rows.data()}, 8},
        {"24-bit, no whole line", grey_or_24, 0, out.c_str(), {1728, 2, 24, rows.data()}, 8},
        {"grey, empty name", grey_or_24, 4, "", {1728, 6, 8, rows.data()}, 4},
        {"grey, no data", grey_or_24, 4, out.c_str(), {1728, 6, 8, nullptr}, 11},
        {"grey, not creatable", grey_or_24, 4, missing_dir.c_str(), {1728, 6, 8, rows.data()}, 10},
        {"grey form of a 24-bit record", grey_or_24, 4, out.c_str(), {1728, 6, 24, rows.data()}, 8},
        {"three-colour in mode 0", three, 0, out.c_str(), {1728, 4, 16, rows.data()}, 7},
        {"three-colour in mode 4", three, 4, out.c_str(), {1728, 4, 16, rows.data()}, 7},
        {"three-colour, empty name in mode 2", three, 2, "", {1728, 4, 16, rows.data()}, 4},
        {"three-colour, no data", three, 2, out.c_str(), {1728, 4, 16, nullptr}, 11},
        {"three-colour of an 8-bit record", three, 2, out.c_str(), {1728, 4, 8, rows.data()}, 8},
        {"three-colour, no lines", three, 2, out.c_str(), {1728, 0, 16, rows.data()}, 8},
        {"three-colour, not creatable", three, 3, missing_dir.c_str(), {1728, 4, 16, rows.data()}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.save(c.path, &c.image, Mode(c.mode)), c.result);
        EXPECT_FALSE(Exists(out));
    }
    // A missing record gives the same answer as a record without data.
    EXPECT_EQ(SaveColourBmp(out.c_str(), nullptr, Mode(0)), 11);
}

TEST_F(ColourBmp, OutsideModeZeroTheRecordIsTheGreyPictureOfTheSharedWriter) {
    Bytes rows(1728 * 7);
    // The uint8_t start value makes the count wrap at 256, so neighbouring rows differ (1728 is
    // not a multiple of 256) and a swapped or shifted row would show.
    std::iota(rows.begin(), rows.end(), uint8_t{0});
    const ScanImage image{1728, 7, 8, rows.data()};
    const std::string shared = dir.file("shared.bmp");
    ASSERT_EQ(SaveBmp(shared.c_str(), &image, 1), 0);
    ASSERT_EQ(SaveColourBmp(out.c_str(), &image, Mode(4)), 0);
    EXPECT_EQ(ReadFile(out), ReadFile(shared));
    // Here a row is a picture line, so the height is not divided by three as it is in mode 0,
    // where 7 rows would make only 2 lines.
    EXPECT_EQ(Le32At(ReadFile(out), 22), 7u);  // the record's own height
}

// A three-colour record of `lines` lines whose codes follow (line, column).
Bytes ThreeColourRecord(uint32_t width, int lines, Bytes& codes) {
    codes.assign(static_cast<size_t>(width) * static_cast<size_t>(lines), 0);
    Bytes raw;
    for (int l = 0; l < lines; ++l) {
        for (uint32_t x = 0; x < width; ++x)
            codes[static_cast<size_t>(l) * width + x] = static_cast<uint8_t>((l + x * x) % 3);
        // The packer gets two rows of bytes for each line, and a pixel's code is the pair at its
        // column: black is 0 and 0, white 255 and 255, and the third colour 255 in the first row
        // and 0 in the second. Both rows of a line must be appended before the next line starts.
        for (uint32_t x = 0; x < width; ++x)
            raw.push_back(codes[static_cast<size_t>(l) * width + x] == kCodeBlack ? 0 : 255);
        for (uint32_t x = 0; x < width; ++x)
            raw.push_back(codes[static_cast<size_t>(l) * width + x] == kCodeWhite ? 255 : 0);
    }
    Bytes packed(static_cast<size_t>(lines) * ThreeColourLineBytes(width));
    PackThreeColour(raw.data(), width, lines, packed.data());
    return packed;
}

TEST_F(ColourBmp, AThreeColourRecordIsAnEightBitPictureOfItsCodesThatReadsBackAsGreys) {
    g_imageDpi = 200;
    // Both widths are multiples of 8, so the packed words hold every column, and of 4, so the file
    // rows need no fill. That is why the pixel area can be compared with the codes as one block.
    for (const uint32_t width : {1728u, 40u}) {
        SCOPED_TRACE(width);
        Bytes codes;
        Bytes packed = ThreeColourRecord(width, 6, codes);
        const ScanImage image{static_cast<int32_t>(width), 6, 16, packed.data()};
        ASSERT_EQ(SaveThreeColourBmp(out.c_str(), &image, Mode(2)), 0);
        const Bytes file = ReadFile(out);
        // 1078 is 54 bytes of headers plus a palette of 256 entries of 4 bytes. One byte a pixel
        // follows.
        ASSERT_EQ(file.size(), 1078u + width * 6);
        EXPECT_EQ(Le32At(file, 10), 1078u);
        EXPECT_EQ(Le32At(file, 18), width);
        EXPECT_EQ(Le32At(file, 22), 6u);
        EXPECT_EQ(Le16At(file, 28), 8u);
        EXPECT_EQ(Le32At(file, 38), 2u * 3940);
        // The first three palette entries, each blue, green, red and a zero: black, white, red.
        // The codes are stored unchanged as indices into them.
        EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 66),
                  (Bytes{0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0}));
        EXPECT_EQ(Bytes(file.begin() + 1078, file.end()), codes);  // every pixel at its place

        // Read back through its palette: black 0, white 255, red its grey level 76.
        ASSERT_EQ(RK220K_LoadBmp(&record, out.c_str()), 0);
        // The second width is loaded over the first one's data with no free in between, so this
        // test relies on the loader releasing the old buffer.
        EXPECT_EQ(record.width, static_cast<int32_t>(width));
        EXPECT_EQ(record.height, 6);
        EXPECT_EQ(record.bits, 8);
        Bytes greys = codes;
        // 76 is the usual weight of red in a grey level, 0.299 × 255 = 76.2, without its fraction.
        for (uint8_t& g : greys) g = g == kCodeBlack ? 0 : g == kCodeWhite ? 255 : 76;
        EXPECT_EQ(Bytes(record.data, record.data + codes.size()), greys);
    }
}

TEST_F(ColourBmp, AThreeColourLineOfAWidthOffWordsIsPaddedNotOverRead) {
    Bytes codes;
    Bytes packed = ThreeColourRecord(1001, 3, codes);  // 250 bytes a line, 125 words
    // 125 words of 8 pixels hold 1000 of the 1001 columns. The checks below show which one is left
    // over: the last column still has its own code, while column 0 has none and is written white.
    const ScanImage image{1001, 3, 16, packed.data()};
    ASSERT_EQ(SaveThreeColourBmp(out.c_str(), &image, Mode(1)), 0);
    const Bytes file = ReadFile(out);
    ASSERT_EQ(file.size(), 1078u + 1004 * 3);
    for (int r = 0; r < 3; ++r) {
        const size_t at = 1078 + static_cast<size_t>(r) * 1004;
        EXPECT_EQ(file[at], kCodeWhite);  // the column no word holds
        EXPECT_EQ(file[at + 1000], codes[static_cast<size_t>(r) * 1001 + 1000]);
        EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 1001),
                        file.begin() + static_cast<std::ptrdiff_t>(at + 1004)),
                  Bytes(3, 0));
    }
}

class ColourBmpReader : public ColourBmp {
protected:
    // A file of the grey writer, its rows counting up.
    std::string Grey(int32_t width, int32_t height, int32_t bits) {
        // The row length is rounded up to whole 4-byte words: 1001 pixels take 1004 bytes at 8
        // bits, 504 at 4 bits and 128 at 1 bit. The count runs through the fill bytes too, so
        // comparing with rows also checks those. Each call replaces rows, which then belongs to
        // the latest file.
        rows.assign(static_cast<size_t>((width * bits + 31) / 32 * 4) * height, 0);
        std::iota(rows.begin(), rows.end(), uint8_t{3});
        const ScanImage image{width, height, bits, rows.data()};
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(SaveBmp(out.c_str(), &image, 1), 0);
        return out;
    }
    Bytes rows;
};

TEST_F(ColourBmpReader, ReadsRowsInFileOrderAnEightBitRowAsWideAsItsStride) {
    struct Case {
        int32_t width, bits, record_width;
    };
    // Only at 8 bits does the record's width grow to the row length, as its fill bytes become
    // columns. At 1 and 4 bits the width stays that of the header, although the data still holds
    // the full rows.
    const Case cases[] = {{1001, 8, 1004}, {1001, 1, 1001}, {1001, 4, 1001}, {64, 8, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.bits));
        const std::string path = Grey(c.width, 3, c.bits);
        record.data = static_cast<uint8_t*>(std::malloc(8));  // the old data is released
        ASSERT_EQ(RK220K_LoadBmp(&record, path.c_str()), 0);
        EXPECT_EQ(record.width, c.record_width);
        EXPECT_EQ(record.height, 3);
        EXPECT_EQ(record.bits, c.bits);
        EXPECT_EQ(Bytes(record.data, record.data + rows.size()), rows);
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(ColourBmpReader, TakesTheRowsFromWhereTheFileHeaderSaysTheyStart) {
    Bytes file = ReadFile(Grey(8, 2, 8));
    // Two rows of 8 bytes start at 1078, so the ten inserted bytes move them to 1088, which is
    // 0x0440 and goes in low byte first. A reader that worked out the start from the palette size
    // would return 0xAA bytes.
    file.insert(file.begin() + 1078, 10, 0xAA);  // ten bytes between the palette and the rows
    file[10] = static_cast<uint8_t>(1088 & 0xFF);
    file[11] = static_cast<uint8_t>(1088 >> 8);
    WriteFile(out, file);
    ASSERT_EQ(RK220K_LoadBmp(&record, out.c_str()), 0);
    EXPECT_EQ(Bytes(record.data, record.data + 16), rows);
}

TEST_F(ColourBmpReader, ReadsAShortFileAsFarAsItGoesTheRestWhite) {
    struct Case {
        const char* what;
        int32_t width, bits;
        size_t rows_kept;  // bytes of rows left in the file
    };
    // At a width of 100 and 8 bits the four rows take 400 bytes. Keeping 399 loses one pixel, and
    // keeping 150 leaves the first row and half of the second.
    const Case cases[] = {
        {"one byte short", 100, 8, 399},
        {"cut inside the second row", 100, 8, 150},
        {"no rows at all", 100, 8, 0},
        {"1 bit, cut inside the third row", 70, 1, 17},
        {"4 bits, one byte short", 9, 4, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = ReadFile(Grey(c.width, 4, c.bits));
        const uint32_t off = Le32At(file, 10);
        // Makes sure the case really is short. It also keeps the start of the fill below inside
        // expected.
        ASSERT_LT(c.rows_kept, rows.size());
        file.resize(off + c.rows_kept);
        WriteFile(out, file);
        ASSERT_EQ(RK220K_LoadBmp(&record, out.c_str()), 0);
        EXPECT_EQ(record.height, 4);
        // The height still comes from the header, and the missing bytes are 0xFF at every depth,
        // which is white for one, two or eight pixels a byte alike.
        Bytes expected = rows;
        std::fill(expected.begin() + static_cast<std::ptrdiff_t>(c.rows_kept), expected.end(),
                  0xFF);
        EXPECT_EQ(Bytes(record.data, record.data + rows.size()), expected);
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(ColourBmpReader, AShortFileThatWouldNeedAHugeImageIsRefused) {
    // A few bytes of headers may not ask for more than the largest image a short file is
    // padded to; exactly that much is taken.
    Bytes file = ReadFile(Grey(8, 1, 8));
    // Writes the two sizes into the header low byte first and saves the file again. The pixel area
    // stays the 8 bytes of the original row, so either size below makes a short file.
    const auto size = [&](uint32_t width, uint32_t height) {
        for (int i = 0; i < 4; ++i) {
            file[18 + i] = static_cast<uint8_t>(width >> (8 * i));
            file[22 + i] = static_cast<uint8_t>(height >> (8 * i));
        }
        WriteFile(out, file);
    };
    size(8192, 8193);
    // The old data is an array on the stack, which cannot be freed. The refusal therefore has to
    // come before the loader releases anything.
    uint8_t old[4] = {1, 2, 3, 4};
    ScanImage r{7, 8, 9, old};
    EXPECT_EQ(RK220K_LoadBmp(&r, out.c_str()), 22);
    EXPECT_EQ(r.data, old);
    // 8192 × 8192 is 67,108,864 bytes, the largest size still padded; the refused one was a single
    // row more. The first byte comes from the file and the last from the white fill.
    size(8192, 8192);
    ASSERT_EQ(RK220K_LoadBmp(&record, out.c_str()), 0);
    EXPECT_EQ(record.data[0], rows[0]);
    EXPECT_EQ(record.data[8192 * 8192 - 1], 0xFF);
}

TEST_F(ColourBmpReader, PixelsAreTheGreysOfTheirPaletteEntries) {
    // The writer's files with their palettes inverted: entry i holds grey 255 - 16 i at 4 bits,
    // 255 - i at 8 bits, and the 1-bit palette white, black.
    struct Case {
        int32_t bits;
        uint8_t (*pixel)(uint8_t stored);
    };
    const Case cases[] = {
        {8, [](uint8_t v) { return static_cast<uint8_t>(255 - v); }},
        {4, [](uint8_t v) { return static_cast<uint8_t>(0xFF - v); }},  // each nibble 15 - i
        {1, [](uint8_t v) { return static_cast<uint8_t>(~v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Each row is then 16 bytes at 8 and 4 bits and 4 bytes at 1 bit. Since no byte is fill,
        // the expected mapping can be applied to all of them.
        const int32_t width = c.bits == 8 ? 16 : 32;  // rows without fill
        Bytes file = ReadFile(Grey(width, 3, c.bits));
        const uint32_t entries = 1u << c.bits;
        for (uint32_t i = 0; i < entries; ++i) {
            // At 4 bits the step is 16, so entry 3 holds 255 - 48 = 207, whose upper half is 12 =
            // 15 - 3. At 1 bit the step is 129, and the second entry's 126 must be read as black
            // for the bits to come out inverted.
            const uint32_t step = 256 / entries + (c.bits == 1 ? 1 : 0);  // 1 bit: 255, 126
            const auto grey = static_cast<uint8_t>(255 - i * step);
            for (int k = 0; k < 3; ++k) file[54 + 4 * i + k] = grey;
        }
        WriteFile(out, file);
        ASSERT_EQ(RK220K_LoadBmp(&record, out.c_str()), 0);
        Bytes expected = rows;
        for (uint8_t& b : expected) b = c.pixel(b);
        EXPECT_EQ(Bytes(record.data, record.data + rows.size()), expected);
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(ColourBmpReader, ReadsAnImageToolsGreyFilesAsTheyLook) {
    if (!testing::HaveImageTool()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const testing::GreyPicture picture = testing::DrawnPicture(150, 90);
    for (const testing::ToolBmp& c : testing::ToolBmps()) {
        if (c.bits != 8) continue;
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testing::WriteWithImageTool(picture, c.options, c.format + out, dir.file("")));
        // The expected pixels are what the tool itself reads from the file, not the drawn picture,
        // so a change of greys made while writing cannot fail the loader.
        const auto seen = testing::ReadWithImageTool(out, 150, 90, dir.file(""));
        ASSERT_TRUE(seen);
        ASSERT_EQ(RK220K_LoadBmp(&record, out.c_str()), 0);
        EXPECT_EQ(record.width, 152);  // the fill bytes as columns
        EXPECT_EQ(record.height, 90);
        const Bytes expected = testing::StoredRows(*seen, 8);
        EXPECT_EQ(Bytes(record.data, record.data + expected.size()), expected);
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(ColourBmpReader, RefusesFilesItCannotReadAndLeavesTheRecordAsItWas) {
    const Bytes good = ReadFile(Grey(100, 4, 8));
    // Works on a copy, so each case differs from the good file in one place only. at() throws if a
    // case names a position outside the file.
    const auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes f = good;
        for (const uint8_t b : bytes) f.at(at++) = b;
        return f;
    };
    struct Case {
        const char* what;
        Bytes file;
        int result;
    };
    // Only a depth the reader does not handle gives 23; damaged or unsupported headers give 22.
    // Some values test the arithmetic: the huge width is 2^30, whose 2^33 bits a row do not fit 32
    // bits, and the last header size plus the 14 bytes before it would wrap round to 6. The
    // negative height is -4, the form for rows stored top down.
    const Case cases[] = {
        {"24 bits", with(28, {24, 0}), 23},
        {"16 bits", with(28, {16, 0}), 23},
        {"20 bytes", Bytes(good.begin(), good.begin() + 20), 22},
        {"not BM", with(0, {'M', 'B'}), 22},
        {"short information header", with(14, {12, 0, 0, 0}), 22},
        {"RLE8", with(30, {1, 0, 0, 0}), 22},
        {"negative height", with(22, {0xFC, 0xFF, 0xFF, 0xFF}), 22},
        {"no width", with(18, {0, 0, 0, 0}), 22},
        {"huge width", with(18, {0, 0, 0, 0x40}), 22},
        {"64-byte information header", with(14, {64, 0, 0, 0}), 22},
        {"header cut short", Bytes(good.begin(), good.begin() + 53), 22},
        {"cut inside the palette", Bytes(good.begin(), good.begin() + 600), 22},
        {"pixel offset past the end", with(10, {0, 0, 0, 1}), 22},
        {"pixel offset inside the headers", with(10, {20, 0, 0, 0}), 22},
        {"information header past the end", with(14, {0xF8, 0xFF, 0xFF, 0xFF}), 22},
    };
    uint8_t old[4] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(out, c.file);
        // Odd values in all four fields show whether a refusal wrote to any of them, and the stack
        // array must not be freed.
        ScanImage r{7, 8, 9, old};
        EXPECT_EQ(RK220K_LoadBmp(&r, out.c_str()), c.result);
        EXPECT_EQ(r.width, 7);
        EXPECT_EQ(r.height, 8);
        EXPECT_EQ(r.bits, 9);
        EXPECT_EQ(r.data, old);
    }
    EXPECT_EQ(RK220K_LoadBmp(&record, dir.file("missing.bmp").c_str()), 22);
    EXPECT_EQ(RK220K_LoadBmp(&record, ""), 22);
    // out still holds the last refused file, which by itself would give 22, so the missing record
    // is reported ahead of anything wrong with the file.
    EXPECT_EQ(RK220K_LoadBmp(nullptr, out.c_str()), 24);
}

}  // namespace
}  // namespace tolmarix::rk220k
