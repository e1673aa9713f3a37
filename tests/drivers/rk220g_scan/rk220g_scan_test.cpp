// The RK220G's buffer scans: the front lines cleared at the sheet's edges and, with grey option
// 0 on, corrected by the shading model, at every depth, both firmware words and 200 and 100 DPI;
// the back as the RK220 assembles it; the motor speed each scan sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "support/print_fields.h"
#include "tests/drivers/rk220g_scan/rk220g_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::IsEmpty;
using testing::CallerRecord;
using testing::FrontGrey;
using testing::Response;

constexpr int kLines = 64;
constexpr uint8_t kThreshold = 0x80;  // Adc_threshold0 of the scanner's factory settings

// The front pixel c of line i as the reader should leave it, before packing.
uint8_t ExpectedFront(int line, int c, int dpi, bool corrected, bool cleared) {
    const int width = dpi == 100 ? 864 : 1728;
    const int edge = dpi == 100 ? 12 : 24;
    if (cleared && (c < edge || c >= width - edge)) return 0;
    // The front's bottom row comes first.
    const int row = testing::kGreySheetRows - 1 - line * 200 / dpi;
    const int sensor_column = dpi == 100 ? 2 * c : c;
    const int grey = FrontGrey(row);
    if (corrected && c >= 16 && c < width - 16) return static_cast<uint8_t>(grey);
    return static_cast<uint8_t>(std::clamp(grey + Response(sensor_column), 0, 255));
}

struct Case {
    const char* name;
    uint8_t minor;  // 0x17: bit 0 of the version word set; 0x18: clear
    uint32_t bits;
    bool option;    // grey option 0
    int dpi;
    bool corrected;
    bool cleared;
    bool high_first;  // packing order at 4 and 1 bit
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FrontLines : public testing::Rk220gScanTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FrontLines, AreTreatedAndPackedAsTheDepthWordAndGreyOptionSay) {
    const Case k = GetParam();
    OpenRk220gScanner(k.minor);
    ASSERT_EQ(VQ_SetImageDPI(k.dpi), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetGrayOption0(k.option ? 1 : 0), TOLMARIX_OK);
    Configure(k.bits, kLines);
    CallerRecord record(kLines, 1);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    const int width = k.dpi == 100 ? 864 : 1728;
    ASSERT_EQ(record.image.width, width);
    ASSERT_EQ(record.image.height, kLines);
    ASSERT_EQ(record.image.bits, static_cast<int32_t>(k.bits));
    for (int line = 0; line < kLines; ++line) {
        const uint8_t* row = record.row(line);
        std::vector<uint8_t> px(width);
        for (int c = 0; c < width; ++c) px[c] = ExpectedFront(line, c, k.dpi, k.corrected, k.cleared);
        for (int j = 0; j < width * static_cast<int>(k.bits) / 8; ++j) {
            uint8_t want = 0;
            if (k.bits == 8) {
                want = px[j];
            } else if (k.bits == 4) {
                const uint8_t a = px[2 * j], b = px[2 * j + 1];
                want = k.high_first ? (a & 0xF0) | (b >> 4) : (b & 0xF0) | (a >> 4);
            } else {
                for (int bit = 0; bit < 8; ++bit)
                    if (px[8 * j + bit] > kThreshold)
                        want |= static_cast<uint8_t>(1 << (k.high_first ? 7 - bit : bit));
            }
            ASSERT_EQ(row[j], want) << "line " << line << " byte " << j;
        }
    }
    EXPECT_TRUE(record.guard_intact());
}

INSTANTIATE_TEST_SUITE_P(
    Depths, FrontLines,
    ::testing::Values(
        Case{"Bits8Plain", 0x18, 8, false, 200, false, true, true},
        Case{"Bits8Corrected", 0x18, 8, true, 200, true, true, true},
        Case{"Bits8CorrectedAt100Dpi", 0x17, 8, true, 100, true, true, true},
        Case{"Bits8PlainAt100Dpi", 0x17, 8, false, 100, false, true, true},
        Case{"Bits8CorrectedAt158Dpi", 0x17, 8, true, 158, true, true, true},
        Case{"Bits4OddWordCorrected", 0x17, 4, true, 200, true, true, true},
        Case{"Bits4OddWordPlain", 0x17, 4, false, 200, false, true, true},
        Case{"Bits4EvenWordUntouchedEvenWithTheOption", 0x18, 4, true, 200, false, false, false},
        Case{"Bits1EvenWordCorrectedHighBitFirst", 0x18, 1, true, 200, true, true, true},
        Case{"Bits1EvenWordPlainLowBitFirst", 0x18, 1, false, 200, false, true, false},
        Case{"Bits1OddWordPlainAt100Dpi", 0x17, 1, false, 100, false, true, true}),
    [](const auto& info) { return info.param.name; });

class Rk220gBufferScans : public testing::Rk220gScanTest {};

TEST_F(Rk220gBufferScans, ADeviceThatWasNeverCalibratedGivesTheUncorrectedImageNotAWhiteOne) {
    OpenRk220gScanner(0x18, /*calibrated=*/false);
    ASSERT_EQ(VQ_SetGrayOption0(1), TOLMARIX_OK);
    Configure(8, kLines);
    CallerRecord record(kLines, 1);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    for (int c : {24, 100, 1000, 1703})
        EXPECT_EQ(record.row(5)[c], ExpectedFront(5, c, 200, false, true)) << c;
}

TEST_F(Rk220gBufferScans, TwoSidedTheBackFollowsUpsideDownUncorrectedAndUncleared) {
    OpenRk220gScanner(0x17);
    ASSERT_EQ(VQ_SetGrayOption0(1), TOLMARIX_OK);
    Configure(8, kLines);
    CallerRecord record(kLines, 2);
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(record.image.height, kLines);  // per side; the record holds 2R rows
    EXPECT_EQ(record.row(0)[100], ExpectedFront(0, 100, 200, true, true));
    EXPECT_EQ(record.row(0)[0], 0);
    // Back line i (the back's row i, its top first) lands at row 2R - 1 - i.
    for (int line : {0, 17, kLines - 1})
        for (int c : {0, 23, 500, 1727})
            EXPECT_EQ(record.row(2 * kLines - 1 - line)[c], testing::BackGrey(c, line))
                << line << " " << c;
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(Rk220gBufferScans, TheRotateOptionChangesNothing) {
    OpenRk220gScanner(0x17);
    Configure(8, kLines);
    CallerRecord plain(kLines, 1), rotated(kLines, 1);
    ASSERT_EQ(VQ_ScanBuf(&plain.image), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetRotateImage(180), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanBuf(&rotated.image), TOLMARIX_OK);
    EXPECT_EQ(plain.bytes, rotated.bytes);
}

// The scan motor speed by firmware word and resolution.
struct Speed {
    uint8_t minor;
    int dpi;
    uint16_t speed;
};

void PrintTo(const Speed& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "minor", c.minor, "dpi", c.dpi, "speed", c.speed);
}

class ScanMotorSpeed : public testing::Rk220gScanTest,
                       public ::testing::WithParamInterface<Speed> {};

TEST_P(ScanMotorSpeed, TheBufferScanSendsItAndTheSelectBufferScanSendsNoSettingsAtAll) {
    const Speed s = GetParam();
    OpenRk220gScanner(s.minor);
    ASSERT_EQ(VQ_SetImageDPI(s.dpi), TOLMARIX_OK);
    Configure(8, kLines);
    CallerRecord record(kLines, 2);
    bus.clear_transcript();
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    const auto speeds = RequestsOf(0x65, false);
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0].value, s.speed);
    EXPECT_EQ(rk220g::g_rk220g.adc.Scan_motor_speed, s.speed);
    bus.clear_transcript();
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0x65, false), IsEmpty());
    EXPECT_THAT(RequestsOf(0x52, true), IsEmpty());
    EXPECT_THAT(RequestsOf(0xB6, false), IsEmpty());
    EXPECT_EQ(RequestsOf(0x85, true).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Words, ScanMotorSpeed,
                         ::testing::Values(Speed{0x17, 200, 4}, Speed{0x17, 158, 6},
                                           Speed{0x17, 100, 8}, Speed{0x18, 200, 3400},
                                           Speed{0x18, 158, 2700}, Speed{0x18, 100, 1700}));

TEST_F(Rk220gBufferScans, ALaterResolutionSelectsItsRowByTheSpeedOfTheLastScan) {
    auto& scanner = OpenRk220gScanner(0x17);
    Configure(8, kLines);
    CallerRecord record(kLines, 1);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);  // speed 4 at 200 DPI
    ASSERT_EQ(VQ_SetImageDPI(158), TOLMARIX_OK);
    EXPECT_EQ(scanner.led_bright(), 176);
    EXPECT_EQ(scanner.state.margin[1], 256);
}

TEST_F(Rk220gBufferScans, TheReadScanProtocolIsNotServed) {
    auto& scanner = OpenRk220gScanner(0x17);
    CallerRecord record(kLines, 1);
    rk220g::g_rk220g.select_pending = 1;
    EXPECT_EQ(VQ_ReadScan(&record.image, 1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk220g::g_rk220g.select_pending, 0);
    EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_FILE_ERROR);
    EXPECT_THAT(bus.requests(), IsEmpty());
    scanner.state.scan_end_status = 3;
    uint32_t status = 0;
    ASSERT_EQ(VQ_ReadScanEndStatus(&status), TOLMARIX_OK);
    EXPECT_EQ(status, 3u);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(VQ_ReadScan(&record.image, 1), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_SCANNER_OFF);
}

}  // namespace
}  // namespace tolmarix
