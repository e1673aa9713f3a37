// Loading 1- and 8-bit BMP files into a record, and refusing files that are not usable.
#include "api/bmp_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>

#include "api/bmp_writer.h"
#include "api/test_reset.h"
#include "tests/api/temp_dir.h"

namespace tolmarix {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Each test works on one record, which the destructor frees. A test that frees record.data itself
// therefore sets it to null, or it would be freed twice.
class BmpLoaderTest : public ::testing::Test {
protected:
    ~BmpLoaderTest() override {
        std::free(record.data);
        ResetLibraryForTests();
    }
    // A valid file written by the library's writer.
    std::string Written(int32_t width, int32_t height, int32_t bits) {
        // Rows are padded to whole 32-bit words: 37 pixels take 40 bytes at 8 bits and 8 bytes at
        // 1 bit.
        rows.assign(static_cast<size_t>((width * bits + 31) / 32 * 4) * height, 0);
        // Counting up from 7 fills the padding too and makes neighbouring rows differ, so swapped
        // or shifted rows would fail the comparison.
        std::iota(rows.begin(), rows.end(), uint8_t{7});
        ScanImage image{width, height, bits, rows.data()};
        const std::string path = dir.file("in.bmp");
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), 0);
        return path;
    }
    // The record holds data from malloc, as the loader's callers give it.
    void GiveOldData() {
        record = {1, 1, 8, static_cast<uint8_t*>(std::malloc(4))};
        old = record.data;
    }

    testing::TempDir dir;
    std::vector<uint8_t> rows;
    ScanImage record{};
    uint8_t* old = nullptr;
};

TEST_F(BmpLoaderTest, LoadsTheRowsAndGeometryOfWhatTheWriterWrote) {
    for (const int32_t bits : {8, 1}) {
        SCOPED_TRACE(bits);
        const std::string path = Written(37, 5, bits);
        // The record starts with other data and a 1 x 1 size, so each value checked below has to
        // come from the load.
        GiveOldData();
        ASSERT_EQ(LoadBmp(&record, path.c_str()), 0);
        EXPECT_EQ(record.width, 37);
        EXPECT_EQ(record.height, 5);
        EXPECT_EQ(record.bits, bits);
        ASSERT_NE(record.data, nullptr);
        EXPECT_EQ(std::memcmp(record.data, rows.data(), rows.size()), 0);
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(BmpLoaderTest, UnusableFilesAnswerTenAndLeaveTheRecordAsItWas) {
    const auto good = ReadFile(Written(16, 4, 8));
    // Overwrites bytes in place and keeps the file's length, so each such case differs from the
    // good file in one header field.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
        return file;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Offset 14 holds the info header's size, 18 the width, 22 the height and 30 the compression.
    // The negative height is -4, the good file's 4 with its sign turned. At 8 bits a row of 16
    // pixels is 16 bytes, so dropping 16 removes exactly one row, and 40 bytes is less than the 54
    // of both headers.
    const Case cases[] = {
        {"wrong magic", with(0, {'M', 'B'})},
        {"core header", with(14, {12, 0, 0, 0})},
        {"larger header", with(14, {124, 0, 0, 0})},
        {"width 0", with(18, {0, 0, 0, 0})},
        {"negative height", with(22, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"compressed", with(30, {1, 0, 0, 0})},
        {"huge width", with(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"one row missing", std::vector<uint8_t>(good.begin(), good.end() - 16)},
        {"headers cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"empty", {}},
    };
    const std::string path = dir.file("bad.bmp");
    for (const Case& c : cases) {
        WriteFile(path, c.file);
        GiveOldData();
        EXPECT_EQ(LoadBmp(&record, path.c_str()), 10) << c.what;
        // The same pointer as before the call shows that the buffer was not replaced.
        EXPECT_EQ(record.data, old) << c.what;
        EXPECT_EQ(record.width, 1) << c.what;
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(BmpLoaderTest, ADepthOtherThanOneOrEightAnswersTwelve) {
    for (const int32_t bits : {4, 24}) {
        // The writer accepts these depths, so the files are well formed and only the depth can be
        // the reason for the refusal.
        const std::string path = Written(16, 4, bits);
        GiveOldData();
        EXPECT_EQ(LoadBmp(&record, path.c_str()), 12) << bits;
        EXPECT_EQ(record.data, old);
        std::free(record.data);
        record.data = nullptr;
    }
}

TEST_F(BmpLoaderTest, MissingRecordOrFile) {
    const std::string path = Written(16, 4, 8);
    // The file is a good one, so the answer 11 is due to the null record alone.
    EXPECT_EQ(LoadBmp(nullptr, path.c_str()), 11);
    EXPECT_EQ(LoadBmp(&record, dir.file("absent.bmp").c_str()), 10);
    EXPECT_EQ(LoadBmp(&record, ""), 10);
    EXPECT_EQ(LoadBmp(&record, nullptr), 10);
    EXPECT_EQ(record.data, nullptr);
}

}  // namespace
}  // namespace tolmarix
