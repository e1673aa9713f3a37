// A known sheet through the simulated scanner and the RK220 driver, for each firmware family:
// the record holds the sheet's pixels at the chosen depth, in the order and layout that family's
// images take; the scans to a file hold the same rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/rk220/rk220_scanner.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using testing::CallerRecord;
using testing::PatternSheet;

constexpr int kSheetRows = 96;  // three blocks at 200 DPI

struct Family {
    const char* name;
    uint8_t major, minor;
    int bits;
    int dpi;
    bool high_first;       // leftmost pixel in the high bits of a byte
    bool back_turned;      // the host turns the back's lines upside down
    bool half_columns;     // 8-bit firmware at 100 DPI sends every second pixel
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

// The grey level a record pixel holds, at its depth and in the family's order.
int PixelAt(const CallerRecord& r, int32_t row, int x, bool high_first) {
    const uint8_t* p = r.row(row);
    switch (r.image.bits) {
        case 8: return p[x];
        case 4: return (x % 2 == 0) == high_first ? p[x / 2] >> 4 : p[x / 2] & 0x0F;
        default: return (p[x / 8] >> (high_first ? 7 - x % 8 : x % 8)) & 1;
    }
}

int Quantised(uint8_t level, int bits, uint8_t threshold) {
    return bits == 8 ? level : bits == 4 ? level >> 4 : level > threshold ? 1 : 0;
}

class EndToEnd : public testing::Rk220ScanTest, public ::testing::WithParamInterface<Family> {
protected:
    // The family's scanner with the pattern sheet, at the family's depth and resolution, scanned
    // on both sides into the record.
    void ScanTwoSided(CallerRecord& record) {
        const Family& f = GetParam();
        OpenScanner(f.major, f.minor);
        scanner().sheet = PatternSheet(kSheetRows);
        ASSERT_EQ(VQ_SetPixelDataSize(static_cast<uint32_t>(f.bits)), TOLMARIX_OK);
        ASSERT_EQ(VQ_SetImageDPI(f.dpi), TOLMARIX_OK);
        ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    }
    // The sheet's pixel that record row `row` (of `rows` per side), column x shows.
    int Expected(int side, int32_t row, int32_t rows, int x) {
        const Family& f = GetParam();
        const sim::Sheet& sheet = *scanner().sheet;
        // The sheet goes in bottom edge first: the upper sensor meets the front's bottom row
        // first, the lower one the back's top row. The host may turn the back's lines round.
        const int32_t line = side == 1 && f.back_turned ? rows - 1 - row : row;
        const int y = line * 200 / f.dpi;
        const uint8_t threshold = scanner().state.current.adc[10 + side];
        if (y >= kSheetRows) return Quantised(255, f.bits, threshold);
        const int column = f.half_columns ? 2 * x : x;
        const uint8_t level = side == 0 ? sheet.front.at(column, kSheetRows - 1 - y)
                                        : sheet.back.at(column, y);
        return Quantised(level, f.bits, threshold);
    }
    void ExpectSheet(const CallerRecord& r) {
        const Family& f = GetParam();
        const int32_t rows = r.image.height;
        for (int side = 0; side < 2; ++side)
            for (int32_t row = 0; row < rows; ++row)
                for (int x = 0; x < r.image.width; ++x)
                    if (PixelAt(r, side * rows + row, x, f.high_first) !=
                        Expected(side, row, rows, x)) {
                        ADD_FAILURE() << "side " << side << " row " << row << " column " << x;
                        return;
                    }
    }
};

TEST_P(EndToEnd, TheSheetComesOutAsItWentIn) {
    const Family f = GetParam();
    CallerRecord record;
    ASSERT_NO_FATAL_FAILURE(ScanTwoSided(record));
    const int32_t lines = (kSheetRows * f.dpi / 200 + 31) / 32 * 32;
    EXPECT_EQ(record.image.height, lines);
    EXPECT_EQ(record.image.width, f.dpi == 100 ? 864 : 1728);
    EXPECT_EQ(record.image.bits, f.bits);
    EXPECT_TRUE(record.guard_intact());
    ExpectSheet(record);
    EXPECT_EQ(queued(), 0u) << "the stream was read to its end";
}

TEST_P(EndToEnd, TheTwoSidedFileHoldsTheRowsOfTheBufferScanFrontFirst) {
    const Family f = GetParam();
    testing::TempDir dir;
    CallerRecord record;
    ASSERT_NO_FATAL_FAILURE(ScanTwoSided(record));
    const std::string path = dir.file("sheet.bmp");
    ASSERT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_OK);

    const std::vector<uint8_t> file = testing::ReadFile(path);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(testing::Le32At(file, 18), static_cast<uint32_t>(record.image.width));
    EXPECT_EQ(testing::Le32At(file, 22), static_cast<uint32_t>(2 * record.image.height));
    EXPECT_EQ(testing::Le16At(file, 28), static_cast<uint32_t>(f.bits));
    const uint32_t offset = testing::Le32At(file, 10);
    const size_t bytes = record.stride() * 2 * record.image.height;
    ASSERT_EQ(file.size(), offset + bytes);
    EXPECT_TRUE(std::equal(file.begin() + offset, file.end(), record.bytes.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Families, EndToEnd,
    ::testing::Values(
        // Packed lines: the front's bytes and the back's pixels come reversed, the host turns
        // them back; the back stays in the order it was scanned.
        Family{"Early8Bits", 0x8A, 0, 8, 200, true, false, false},
        Family{"Early4Bits", 0x88, 0, 4, 158, true, false, false},
        Family{"Early1Bit", 0x8C, 0, 1, 200, true, false, false},
        Family{"EvenWordPacked139", 0x8B, 0, 8, 200, true, false, false},
        // 8-bit lines packed by the host: bit 0 of the version word clear packs the leftmost
        // pixel low and turns only the 8-bit back; set packs it high and turns every back.
        Family{"EvenWord8Bits", 0xE2, 0x10, 8, 200, true, true, false},
        Family{"EvenWord4Bits", 0xE2, 0x10, 4, 200, false, false, false},
        Family{"EvenWord1Bit", 0xE3, 0x10, 1, 158, false, false, false},
        Family{"OddWord8Bits100Dpi", 0xE3, 0x05, 8, 100, true, true, true},
        Family{"OddWord4Bits", 0xE3, 0x05, 4, 200, true, true, false},
        Family{"OddWord1Bit", 0xE2, 0x01, 1, 200, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class Rotate : public testing::Rk220ScanTest {};

TEST_F(Rotate, PackedFirmwareAtRotate180TurnsTheWholeStack) {
    OpenScanner(0x8A);
    scanner().sheet = PatternSheet(kSheetRows);
    ASSERT_EQ(VQ_SetRotateImage(180), TOLMARIX_OK);
    CallerRecord turned;
    ASSERT_EQ(VQ_ScanSelectBuf(&turned.image, nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetRotateImage(0), TOLMARIX_OK);
    CallerRecord upright;
    ASSERT_EQ(VQ_ScanSelectBuf(&upright.image, nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(turned.image.height, kSheetRows);
    // At 8 bits a turned row is the upright row, from the other end of the stack, reversed.
    const int32_t total = 2 * kSheetRows;
    for (int32_t r = 0; r < total; ++r) {
        std::vector<uint8_t> expected(upright.row(total - 1 - r), upright.row(total - r));
        std::reverse(expected.begin(), expected.end());
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), turned.row(r))) << "row " << r;
    }
}

TEST_F(Rotate, EightBitFirmwareIgnoresTheRotateOption) {
    OpenScanner(0xE3, 0x05);
    scanner().sheet = PatternSheet(kSheetRows);
    CallerRecord upright, turned;
    ASSERT_EQ(VQ_ScanSelectBuf(&upright.image, nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetRotateImage(180), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf(&turned.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(upright.bytes, turned.bytes);
}

}  // namespace
}  // namespace tolmarix
