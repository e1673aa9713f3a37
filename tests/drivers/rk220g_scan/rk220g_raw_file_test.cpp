// The RK220G's scans to a file: the raw lines as the firmware sends them, front then back, the
// line number's lines of each with zeros where none arrived, and the sequence before the start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/print_fields.h"
#include "tests/drivers/rk220g_scan/rk220g_scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::FrontGrey;
using testing::Response;

class Rk220gRawFile : public testing::Rk220gScanTest {
protected:
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
    std::vector<uint8_t> codes() const {
        std::vector<uint8_t> out;
        for (const auto& r : bus.requests()) out.push_back(r.request);
        return out;
    }
    // Front pixel c of raw line i at 200 DPI: the sensor's, neither corrected nor cleared.
    static uint8_t Raw(int line, int c) {
        return static_cast<uint8_t>(FrontGrey(testing::kGreySheetRows - 1 - line) + Response(c));
    }
    testing::TempDir dir;
};

TEST_F(Rk220gRawFile, TheFileHoldsTheLineNumbersRawLinesWithZerosWhereTheStreamEnded) {
    auto& scanner = OpenRk220gScanner(0x17);
    ASSERT_EQ(VQ_SetGrayOption0(1), TOLMARIX_OK);  // the file is raw all the same
    Configure(8, 100);
    scanner.shape.blocks = 2;  // the stream ends with its second block
    const std::string path = dir.file("front.raw");
    ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    const auto file = testing::ReadFile(path);
    ASSERT_EQ(file.size(), 172800u);
    for (int c : {0, 5, 1727}) EXPECT_EQ(file[c], Raw(0, c)) << c;
    EXPECT_EQ(file[63 * 1728 + 30], Raw(63, 30));
    EXPECT_TRUE(std::all_of(file.begin() + 64 * 1728, file.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(Rk220gRawFile, TheFileScanSendsTheSpeedAndTheWholeParameterBlockBeforeTheStart) {
    OpenRk220gScanner(0x17);
    Configure(8, 64);
    ASSERT_EQ(VQ_Scan(dir.file("a.raw").c_str()), TOLMARIX_OK);
    // The side groups were never read since the open: the block is read once to fill them.
    EXPECT_THAT(codes(), ElementsAre(0x52, 0x65, 0x52, 0x60, 0x61, 0x64, 0x65, 0x85));
}

TEST_F(Rk220gRawFile, BothSidesEachBlockIsFollowedByTheBacksLinesAndTheBackFollowsInTheFile) {
    OpenRk220gScanner(0x18);
    Configure(8, 64);
    const std::string path = dir.file("both.raw");
    ASSERT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_OK);
    EXPECT_THAT(ReadLengths(), ElementsAre(55298, 55296, 55298, 55296));
    const auto file = testing::ReadFile(path);
    ASSERT_EQ(file.size(), 2u * 64 * 1728);
    EXPECT_EQ(file[64 * 1728 + 7], testing::BackGrey(7, 0));
}

TEST_F(Rk220gRawFile, ABlockThatEndsWithStatus2EndsTheFileAndLeavesWhatFollowsInThePipe) {
    auto& scanner = OpenRk220gScanner(0x17);
    Configure(8, 128);
    scanner.shape.blocks = 1;
    scanner.shape.end_value = 2;
    scanner.shape.extra_blocks = 1;
    const std::string path = dir.file("two.raw");
    ASSERT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), TOLMARIX_OK);
    EXPECT_EQ(queued(), 2u + 32 * 1728);
    EXPECT_EQ(testing::ReadFile(path).size(), 128u * 1728);
}

// The firmware sends 8-bit lines whatever the pixel size, half width at 100 DPI: the file holds
// them as they came.
struct Shape {
    uint32_t bits;
    int dpi;
    uint32_t line_bytes;
};

void PrintTo(const Shape& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "bits", c.bits, "dpi", c.dpi, "line_bytes", c.line_bytes);
}

class Rk220gRawLines : public Rk220gRawFile, public ::testing::WithParamInterface<Shape> {};

TEST_P(Rk220gRawLines, AreTheFirmwaresEightBitLines) {
    const Shape s = GetParam();
    OpenRk220gScanner(0x17);
    ASSERT_EQ(VQ_SetImageDPI(s.dpi), TOLMARIX_OK);
    Configure(s.bits, 64);
    bus.clear_transcript();
    const std::string path = dir.file("lines.raw");
    ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    EXPECT_EQ(queued(), 0u);  // the stream read to its end, in step
    const auto file = testing::ReadFile(path);
    ASSERT_EQ(file.size(), 64u * s.line_bytes);
    const int row = testing::kGreySheetRows - 1 - 10 * 200 / s.dpi;
    const int column = s.dpi == 100 ? 2 * 40 : 40;
    EXPECT_EQ(file[10 * s.line_bytes + 40], FrontGrey(row) + Response(column));
}

INSTANTIATE_TEST_SUITE_P(Formats, Rk220gRawLines,
                         ::testing::Values(Shape{8, 100, 864}, Shape{4, 200, 1728},
                                           Shape{1, 158, 1728}, Shape{1, 100, 864}));

TEST_F(Rk220gRawFile, AFileThatCannotBeCreatedAnswers4AfterTheWholeStream) {
    OpenRk220gScanner(0x17);
    Configure(8, 64);
    EXPECT_EQ(VQ_Scan(dir.file("no/such/dir").c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(VQ_Scan(""), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Rk220gRawFile, StorageThatCannotBeHadAnswers4BeforeAnythingIsSent) {
    OpenRk220gScanner(0x17);
    Configure(8, 9999);
    shared::LimitWorkingStorageForTests(1024 * 1024);
    EXPECT_EQ(VQ_Scan(dir.file("big.raw").c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_ScanSelect(dir.file("big.raw").c_str(), nullptr, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(bus.requests().empty());
}

TEST_F(Rk220gRawFile, SelectModesOtherThan0And3SendTheSpeedAndScanNothing) {
    OpenRk220gScanner(0x17);
    Configure(8, 64);
    const std::string path = dir.file("none.raw");
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 1), TOLMARIX_OK);
    EXPECT_THAT(codes(), ElementsAre(0x52, 0x65));
    EXPECT_TRUE(testing::ReadFile(path).empty());
}

}  // namespace
}  // namespace tolmarix
