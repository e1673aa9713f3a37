// Sheets from BMP files for the simulated scanners: 8-bit files in either row order, the palette
// as grey levels, and the refusals.
#include "sim/scan/sheet_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Changes four bytes in place, lowest first: 300 becomes 2C 01 00 00. The vector is not grown, so
// at + 4 must not exceed its size.
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Written makes a good file and Load stores an edited copy under another name before loading it.
// The loader's message lands in the shared error member.
class SheetFile : public ::testing::Test {
protected:
    // A 5 × 3 picture whose pixel (x, y) is 10 y + x, written by the library's BMP writer.
    std::string Written() {
        // Rows of 5 pixels are padded to a multiple of four bytes, hence 8.
        std::vector<uint8_t> rows(8 * 3, 0);  // stride 8
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) rows[8 * y + x] = static_cast<uint8_t>(10 * y + x);
        // The record points into rows, which must therefore live until SaveBmp has returned.
        const ScanImage image{5, 3, 8, rows.data()};
        const std::string path = dir.file("sheet.bmp");
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), 0);
        return path;
    }
    std::optional<sim::SheetFace> Load(const std::vector<uint8_t>& bytes) {
        const std::string path = dir.file("edited.bmp");
        WriteFile(path, bytes);
        return sim::LoadSheetFace(path, error);
    }
    testing::TempDir dir;
    std::string error;
};

TEST_F(SheetFile, ReadsTheRowsBottomUpIntoAFaceTopDown) {
    const auto face = sim::LoadSheetFace(Written(), error);
    ASSERT_TRUE(face) << error;
    EXPECT_EQ(face->width, 5);
    EXPECT_EQ(face->height, 3);
    // The file's first row is the picture's bottom row.
    EXPECT_EQ(face->at(0, 2), 0);
    // The third row handed to the writer is the top of the face: 10 × 2 + 4 = 24.
    EXPECT_EQ(face->at(4, 0), 24);
}

TEST_F(SheetFile, ReadsTopDownFilesAndMapsThePaletteToGrey) {
    std::vector<uint8_t> bytes = ReadFile(Written());
    // A negative height marks a file whose first row is the top one. The same pixel (4, 0) that
    // was 24 in the bottom-up file is therefore 4 below.
    PutLe32(bytes, 22, static_cast<uint32_t>(-3));  // rows top-down
    // Entry 12 is pure red: grey 76.
    bytes[54 + 4 * 12] = 0;
    bytes[54 + 4 * 12 + 1] = 0;
    // The palette follows 54 bytes of headers with four bytes an entry, in the order blue, green,
    // red. Red's usual weight of 0.299 gives 0.299 × 255 ≈ 76, seen at pixel (2, 1), whose stored
    // value is 10 × 1 + 2 = 12.
    bytes[54 + 4 * 12 + 2] = 255;
    const auto face = Load(bytes);
    ASSERT_TRUE(face) << error;
    EXPECT_EQ(face->at(4, 0), 4);
    EXPECT_EQ(face->at(2, 1), 76);
}

TEST_F(SheetFile, RefusesFilesItCannotUse) {
    const std::vector<uint8_t> good = ReadFile(Written());
    struct Edit {
        const char* what;
        size_t at;
        uint32_t value;
        size_t keep;  // bytes kept of the file
    };
    // Each entry spoils one thing in a good file. The two shortened files write the correct
    // signature back, so their length is the one thing wrong with them.
    const Edit edits[] = {
        {"not BM", 0, 0x4D43, good.size()},          {"four bits", 28, 4, good.size()},
        {"compressed", 30, 1, good.size()},          {"width 0", 18, 0, good.size()},
        {"height 0", 22, 0, good.size()},            {"huge width", 18, 1u << 20, good.size()},
        {"palette too long", 46, 300, good.size()},  {"pixels past the end", 10, 2000, good.size()},
        {"short file", 0, 0x4D42, good.size() - 1},  {"header only", 0, 0x4D42, 40},
    };
    for (const Edit& e : edits) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(e.keep));
        if (e.at + 4 <= bytes.size()) {
            // The signature and the depth are 16-bit fields; a 32-bit write would reach into the
            // field behind them.
            if (e.at == 0) {
                bytes[0] = static_cast<uint8_t>(e.value);
                bytes[1] = static_cast<uint8_t>(e.value >> 8);
            } else if (e.at == 28) {
                bytes[28] = static_cast<uint8_t>(e.value);
            } else {
                PutLe32(bytes, e.at, e.value);
            }
        }
        // Without this, the message of the previous edit could satisfy the check below.
        error.clear();
        EXPECT_FALSE(Load(bytes)) << e.what;
        EXPECT_FALSE(error.empty()) << e.what;
    }
    EXPECT_FALSE(sim::LoadSheetFace(dir.file("absent.bmp"), error));
}

}  // namespace
}  // namespace tolmarix
