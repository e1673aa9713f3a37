// The RK370XE's scans through the exports: the motor speed by resolution alone, the image
// received straight into the caller's record and packed there, the BMP file, and how the
// RK370XE differs from the RK350 where the stream ends short or the scanner goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drivers/rk370xe/rk370xe_scan.h"
#include "tests/drivers/rk370xe/rk370xe_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::CallerRecord;
using testing::In;
using testing::Out;
using testing::PatternSheet;
using testing::ReadFile;
using testing::TempDir;

// Scans through the RK370XE driver and compares what reaches the record or the BMP file with rows
// computed separately from the simulated scanner's stream. Ready sets the resolution and line
// number, the scan receives transfers of this many bytes straight into the record, and the rows
// are then packed in place to the pixel code's depth. Packed repeats that packing on the expected
// 8-bit rows. The driver keeps a state of its own beside the RK350's, so tests that contrast the
// two open each by its version word. Offsets into a partly filled record are counted in this
// transfer size.
constexpr size_t kChunk = 65024;

// The rows as the application expects them at a depth: 4 bits the high nibbles of each pair,
// 1 bit above the threshold, the leftmost pixel in the high bits.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& rows8, int width, int bits,
                            uint8_t threshold) {
    // The threshold plays no part at 8 bits, and 8-bit rows get no padding here.
    if (bits == 8) return rows8;
    // Rounds the row up to a multiple of 32 bits. A width of 2592 gives 1296 bytes at 4 bits and
    // 324 at 1 bit; a width of 10 at 1 bit still takes 4 bytes.
    const size_t stride = static_cast<size_t>((width * bits + 31) / 32 * 4);
    const size_t rows = rows8.size() / static_cast<size_t>(width);
    // Must start as zeros, because the pixels are ORed in one by one and the padding at the row's
    // end is never written.
    std::vector<uint8_t> out(stride * rows, 0);
    for (size_t r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x) {
            const uint8_t p = rows8[r * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Several pixels share one byte: at 4 bits pixel 5 falls in byte 2, at 1 bit pixel 10
            // falls in byte 1.
            uint8_t& o = out[r * stride + static_cast<size_t>(x * bits / 8)];
            // At 4 bits the pair 0xAB, 0xCD becomes 0xAC. At 1 bit a pixel equal to the threshold
            // stays 0, and pixel 10, when above it, sets 0x80 >> 2 = 0x20 in its byte.
            if (bits == 4)
                o = static_cast<uint8_t>(o | (x % 2 == 0 ? (p & 0xF0) : p >> 4));
            else if (p > threshold)
                o = static_cast<uint8_t>(o | 0x80 >> (x % 8));
        }
    return out;
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    // Goes from the highest byte down, so the bytes 20 0A 00 00 give 0x0A20, which is 2592. The
    // caller must make sure that the bytes exist, and four is the most that fit the result.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

class Rk370xeScan : public testing::Rk370xeTest {};

// ---- what the device receives ----------------------------------------------------------------

struct SpeedCase {
    uint16_t word;
    uint32_t dpi;
    uint16_t speed;
};

std::ostream& operator<<(std::ostream& os, const SpeedCase& c) {
    // Without the return to decimal, 300 DPI would print as 12c.
    return os << std::hex << c.word << std::dec << " at " << c.dpi;
}

class ScanSpeed : public Rk370xeScan, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ScanSpeed, ABufferScanSendsTheLedThenOnlyTheResolutionsMotorSpeedBeforeTheStart) {
    const SpeedCase& c = GetParam();
    auto& s = Ready(c.word, PatternSheet(40), c.dpi, 40);
    // Neither expected speed is 9, so the transcript tells the writes apart: the LED write carries
    // the stored 9 along unchanged, and the next one replaces it with the resolution's speed.
    s.rk350.tri_adc.current[sim::rk350_block::kMotorSpeed] = 9;
    // The index of a 0xF4 write, with the brightness in the high byte: 240 gives 0xF001.
    const uint16_t led = static_cast<uint16_t>(s.led_bright() << 8 | 1);
    CallerRecord record(2592, 40);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // The exact list matters here. It allows no delay and no second motor speed before the start.
    EXPECT_THAT(Sent(), ElementsAre(In(0xF0, 20), Out(0xF4, 9, led), Out(0x71), In(0xF0, 20),
                                    Out(0xF4, c.speed, led), In(0x85, 2, 0, 0)));
}

TEST_P(ScanSpeed, AFileScanSendsLedDelayThenOnlyTheResolutionsMotorSpeedBeforeTheStart) {
    const SpeedCase& c = GetParam();
    TempDir dir;
    auto& s = Ready(c.word, PatternSheet(40), c.dpi, 40);
    s.rk350.tri_adc.current[sim::rk350_block::kMotorSpeed] = 9;
    const uint16_t led = static_cast<uint16_t>(s.led_bright() << 8 | 1);
    ASSERT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_OK);
    // The one difference from the buffer scan is the delay 0xBE between the LED and the speed. The
    // RK350's file scan would write the motor speed a second time before 0x85.
    EXPECT_THAT(Sent(), ElementsAre(In(0xF0, 20), Out(0xF4, 9, led), Out(0x71), Out(0xBE, 76),
                                    In(0xF0, 20), Out(0xF4, c.speed, led), In(0x85, 2, 0, 0)));
}

// Both ends of the version range appear at each resolution with the same speed, 8 at 100 and 200
// DPI and 6 at 300, so the firmware has no say in it.
INSTANTIATE_TEST_SUITE_P(Resolutions, ScanSpeed,
                         ::testing::Values(SpeedCase{0xF200, 100, 8}, SpeedCase{0xF3FF, 100, 8},
                                           SpeedCase{0xF200, 200, 8}, SpeedCase{0xF3FF, 200, 8},
                                           SpeedCase{0xF200, 300, 6}, SpeedCase{0xF3FF, 300, 6}));

TEST_F(Rk370xeScan, AHeldFileScanSendsNoDelayAndCarriesTheHoldBit) {
    TempDir dir;
    Ready(kWord, PatternSheet(40), 300, 40);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_OK);
    EXPECT_THAT(RequestsOf(0xBE, false), ElementsAre());
    const auto starts = RequestsOf(0x85, true);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].value, 2);
    // The scan reads the hold setting without clearing it, so it also applies to the next scan.
    EXPECT_EQ(g_useHold, 1);
}

TEST_F(Rk370xeScan, ABufferScanRefusedWhileOffPrintsItsOwnLineWhenLogging) {
    Ready(kWord, PatternSheet(40), 300, 40);
    VQ_ScannerOff();
    bus.clear_transcript();
    CallerRecord record(2592, 40);
    // Logging is switched on in the RK370XE's own state; the flag in the RK350's state is a
    // separate one.
    rk370().log = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "RK370_VQ_ScanBuf : make sure that feeder eanbled.\n");
    EXPECT_THAT(Sent(), ElementsAre());
}

TEST_F(Rk370xeScan, TheSideSelectScanIntoARecordSendsTheResolutionsSpeedAndSelectBit) {
    Ready(0xF3FF, PatternSheet(40), 100, 40);
    CallerRecord record(2592, 40);
    // Called directly on the driver and not through an export. The record's claimed width of 2592
    // is replaced by the row width at 100 DPI, 2592 / 3 = 864.
    ASSERT_EQ(rk370xe::RK370XE_ScanSelectToBuffer(&record.image, 3), TOLMARIX_OK);
    const auto speeds = RequestsOf(0xF4, false);
    // A single 0xF4 write means that this scan, unlike the plain ones, does not send the LED
    // first.
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0].value, 8);
    const auto starts = RequestsOf(0x85, true);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].value, 5);  // side 1, select bit
    EXPECT_EQ(record.image.width, 864);
}

// ---- the image in the caller's record --------------------------------------------------------

struct DepthCase {
    // Passed to VQ_SetPixelDataSize. It is a code and not a bit count: 1 means 4 bits and 2 means
    // 1 bit.
    uint32_t code;
    int bits;
    uint32_t dpi = 300;
    int rows = 100;  // what the transfers bring, the zeros before the marker included
};

std::ostream& operator<<(std::ostream& os, const DepthCase& c) {
    return os << "code " << c.code << " at " << c.dpi;
}

class BufferDepth : public Rk370xeScan, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(BufferDepth, TheRecordHoldsTheStreamsRowsPackedToThePixelCodesDepth) {
    const DepthCase& c = GetParam();
    Ready(kWord, PatternSheet(100), c.dpi, 100);
    ASSERT_EQ(VQ_SetPixelDataSize(c.code), TOLMARIX_OK);
    CallerRecord record(2592, 100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    const int w = scanner().row_width();
    EXPECT_EQ(record.image.width, w);
    // At 100 DPI a row has 864 bytes and one transfer holds 65024 / 864 = 75 whole rows, which is
    // why that case expects 75 although 100 lines were asked for.
    EXPECT_EQ(record.image.height, c.rows);
    EXPECT_EQ(record.image.bits, c.bits);
    // The threshold comes from the driver's own configuration, so the expected bits follow the
    // value that the packing uses.
    EXPECT_EQ(record.rows(),
              Packed(ExpectedRows(c.rows), w, c.bits, rk370().adc_config.threshold0));
    // Catches a write past the size that the record claimed, during the receive or the packing.
    EXPECT_TRUE(record.guard_intact());
}

// A code of no depth (8, 24) delivers the rows as received, at 8 bits.
INSTANTIATE_TEST_SUITE_P(Codes, BufferDepth,
                         ::testing::Values(DepthCase{0, 8}, DepthCase{1, 4}, DepthCase{2, 1},
                                           DepthCase{8, 8}, DepthCase{24, 8},
                                           DepthCase{2, 1, 100, 75}, DepthCase{1, 4, 200, 100}));

TEST_F(Rk370xeScan, TheRecordIsClearedOverItsWidthByTheLineNumberBeforeTheStreamArrives) {
    Ready(kWord, PatternSheet(30), 300, 100);
    CallerRecord record(2592, 100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // Two transfers came, the zeros before the marker counted as rows; the rest of the claimed
    // bytes were cleared.
    EXPECT_EQ(record.image.height, 2 * 65024 / 2592);
    // The record claims 2592 x 100 = 259200 bytes and the two transfers fill 130048, so the last
    // 129152 must be zeros written by the scan, as the record does not start out zeroed.
    const auto from = record.bytes.begin() + static_cast<std::ptrdiff_t>(2 * kChunk);
    const auto to = record.bytes.begin() + static_cast<std::ptrdiff_t>(record.claimed);
    EXPECT_TRUE(std::all_of(from, to, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(Rk370xeScan, ANarrowRecordReceivesOnlyWhatItsWidthByTheLineNumberHolds) {
    Ready(kWord, PatternSheet(100), 300, 100);
    // Claims 1000 x 100 = 100000 bytes, room for one transfer of 65024 but not for two. The limit
    // comes from the record's width on entry, not from the scanner's row width.
    CallerRecord record(1000, 100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // One transfer fits; the remainder transfer does not end the image.
    EXPECT_EQ(record.image.width, 2592);
    // 65024 / 2592 gives 25 whole rows; the 224 bytes left over do not count as a row.
    EXPECT_EQ(record.image.height, 25);
    EXPECT_EQ(record.rows(), ExpectedRows(25));
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(Rk370xeScan, AFailedReadAnswers4LeavingTheFieldsAndTheChunksThatArrived) {
    Ready(kWord, PatternSheet(100), 300, 100);
    CallerRecord record(2592, 100);
    FailRead(2);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(record.image.width, 2592);
    EXPECT_EQ(record.image.height, 100);
    // The width and height are filled in before the stream arrives and the depth after it, so a
    // depth of 0 remains as the trace of a scan that did not finish.
    EXPECT_EQ(record.image.bits, 0);
    const auto stream = scanner().stream(0);
    // The first transfer stays as received, since packing does not run after a failed read.
    EXPECT_TRUE(std::equal(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(kChunk),
                           record.bytes.begin()));
    // These zeros come from the clearing before the stream; the failed second transfer added
    // nothing.
    EXPECT_TRUE(std::all_of(record.bytes.begin() + static_cast<std::ptrdiff_t>(kChunk),
                            record.bytes.begin() + static_cast<std::ptrdiff_t>(record.claimed),
                            [](uint8_t b) { return b == 0; }));
}

struct MarkerCase {
    const char* name;
    std::vector<uint8_t> marker;
    int rows;
};

std::ostream& operator<<(std::ostream& os, const MarkerCase& c) { return os << c.name; }

class EndMarker : public Rk370xeScan, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(EndMarker, OnlyTheFourByteMarkerEndsTheImage) {
    auto& s = Ready(kWord, PatternSheet(100), 300, 100);
    // Replaced after Ready and before the scan, so the opening is the same for both cases and just
    // the end of the stream differs.
    s.shape.marker = GetParam().marker;
    CallerRecord record(2592, 100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // The 259200 bytes of 100 rows are three transfers of 65024 and a remainder of 64128. The
    // remainder counts when the marker is recognised, which makes the difference between 100 and
    // 75.
    EXPECT_EQ(record.image.height, GetParam().rows);
    EXPECT_EQ(record.rows(), ExpectedRows(GetParam().rows));
}

// Without its marker the remainder transfer is dropped: the three full transfers hold 75 rows.
INSTANTIATE_TEST_SUITE_P(Markers, EndMarker,
                         ::testing::Values(MarkerCase{"B9 5D AA 55", {0xB9, 0x5D, 0xAA, 0x55}, 100},
                                           MarkerCase{"AA 55 alone", {0xAA, 0x55}, 75}));

TEST_F(Rk370xeScan, ImagesAreNeverCroppedWhateverTheRk350sCropOptionSays) {
    OpenAndSwitchOn(0xF113);
    // Must come while the RK350 is the open device, so that the option reaches the RK350's driver;
    // Ready then opens the RK370XE in its place.
    ASSERT_EQ(VQ_CropOption(1), TOLMARIX_OK);
    Ready(kWord, PatternSheet(100), 300, 100);
    CallerRecord record(2592, 100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.width, 2592);
    EXPECT_EQ(record.image.height, 100);
    EXPECT_EQ(record.rows(), ExpectedRows(100));
}

// ---- a scanner that goes during the scan -----------------------------------------------------

// Leaves the bus once the host has taken the first transfer of the stream.
class LeavingScanner : public sim::Rk350Scanner {
public:
    using Rk350Scanner::Rk350Scanner;
    void before_read(int pipe, uint32_t length, size_t queued) override {
        Rk350Scanner::before_read(pipe, length, queued);
        // The base class handles the read first. Comparing with 1 unplugs the device a single
        // time, though the count goes on with later reads.
        if (++reads == 1) device()->unplug();
    }
    int reads = 0;
};

struct GoneCase {
    const char* name;
    uint16_t word;
    // Reads that reach the pipe, the successful first one included.
    size_t pipe_reads;
};

std::ostream& operator<<(std::ostream& os, const GoneCase& c) { return os << c.name; }

class ScannerGone : public Rk370xeScan, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ScannerGone, TheScanAnswers4AndTheRk370xeSendsNoReadOnceItIsGone) {
    Attach(GetParam().word);
    // The version word is split into its high and low byte, 0xF113 into 0xF1 and 0x13.
    auto leaving = std::make_shared<LeavingScanner>(static_cast<uint8_t>(GetParam().word >> 8),
                                                    static_cast<uint8_t>(GetParam().word));
    leaving->sheet = PatternSheet(100);
    // The model has to be exchanged before the open, because the open identifies the scanner and
    // picks the driver from it.
    bus.device(0).set_model(leaving);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // 100 rows need more than one transfer, so the host still has data to ask for once the scanner
    // has gone.
    ASSERT_EQ(VQ_SetLineNumber(100), TOLMARIX_OK);
    CallerRecord record(2592, 100);
    bus.clear_transcript();
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(pipe_reads(), GetParam().pipe_reads);
}

// The RK370XE looks for the scanner before every transfer; the RK350's transfers skip the
// search, so its next read still reaches the pipe and fails there.
INSTANTIATE_TEST_SUITE_P(Models, ScannerGone,
                         ::testing::Values(GoneCase{"RK370XE", 0xF200, 1},
                                           GoneCase{"RK350", 0xF113, 2}));

// ---- the BMP file ----------------------------------------------------------------------------

class FileDepth : public Rk370xeScan, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(FileDepth, TheFileHoldsTheRowsAtThePixelCodesDepth) {
    TempDir dir;
    const std::string path = dir.file("a.bmp");
    Ready(kWord, PatternSheet(100), 300, 100);
    ASSERT_EQ(VQ_SetPixelDataSize(GetParam().code), TOLMARIX_OK);
    ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    const auto file = ReadFile(path);
    // The two BMP headers take 14 + 40 bytes; a shorter file would make the field reads below run
    // past its end.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(Le(file, 18, 4), 2592u);
    EXPECT_EQ(Le(file, 22, 4), 100u);
    EXPECT_EQ(Le(file, 28, 2), static_cast<uint32_t>(GetParam().bits));
    const auto expected =
        Packed(ExpectedRows(100), 2592, GetParam().bits, rk370().adc_config.threshold0);
    // The palette between headers and pixels differs in length with the depth, so the start of the
    // pixels is taken from the header and not fixed.
    const size_t offset = Le(file, 10, 4);
    // Shows that nothing follows the pixels, and keeps the comparison below within the file.
    ASSERT_EQ(file.size(), offset + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                           file.begin() + static_cast<std::ptrdiff_t>(offset)));
}

// The test scans at 300 DPI with 100 rows whatever the case says, so only the code and the bits of
// a DepthCase matter here.
INSTANTIATE_TEST_SUITE_P(Codes, FileDepth,
                         ::testing::Values(DepthCase{0, 8}, DepthCase{1, 4}, DepthCase{2, 1},
                                           DepthCase{8, 8}, DepthCase{24, 8}));

TEST_F(Rk370xeScan, AFileScanWithoutAFileNameReadsTheSheetThenAnswers10) {
    Ready(kWord, PatternSheet(40), 300, 40);
    EXPECT_EQ(VQ_Scan(""), TOLMARIX_FILE_ERROR);
    // The stream is drained before the missing name is reported, so the next scan starts with an
    // empty queue.
    EXPECT_EQ(queued(), 0u);
}

}  // namespace
}  // namespace tolmarix
