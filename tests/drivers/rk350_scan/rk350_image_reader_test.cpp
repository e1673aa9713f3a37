// The RK350's image reader through the buffer scans: how many rows a marker stream gives, what
// is kept of it, the packing, the crop, and the streams that overrun the record, never end or
// fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "drivers/rk350/content_crop.h"
#include "drivers/rk350/marker_stream.h"
#include "drivers/rk350/rk350_image_reader.h"
#include "support/print_fields.h"
#include "tests/drivers/rk350_scan/rk350_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::CallerRecord;
using testing::PatternSheet;
using testing::StreamRows;
// The reader takes the stream in transfers of this size, which do not fall on row borders: 65024
// bytes hold 25 rows of 2592 bytes and 224 bytes of the next, so expected row counts come from
// total bytes, not from transfers times rows.
constexpr size_t kChunk = rk350::kChunkBytes;

class Rk350Reader : public testing::Rk350ScanTest {};

// The rows expected are the bytes stored divided by the row width at the resolution, rounded down
// and never more than the line count. At 300 DPI three transfers store 195072 bytes, and 195072 /
// 2592 gives 75.
struct RowsCase {
    uint32_t dpi;
    uint32_t lines;
    int chunks;          // the stream's transfers, the marker in the last
    bool marker;
    // Times the line count this is the room in bytes; it does not set the width of the rows. 1000
    // × 100 leaves 100000 bytes, so one transfer is stored, the second no longer fits and has no
    // marker, and 65024 / 2592 gives 25 rows.
    int32_t record_width;
    int32_t rows;        // delivered
};

// googletest prints the parameter of a failing case through this operator; the expected rows are
// left out because the failed comparison shows them.
std::ostream& operator<<(std::ostream& os, const RowsCase& c) {
    return os << c.dpi << " dpi, " << c.lines << " lines, " << c.chunks << " chunks"
              << (c.marker ? "" : " without marker") << ", record width " << c.record_width;
}

class RowsFromChunks : public testing::Rk350ScanTest,
                       public ::testing::WithParamInterface<RowsCase> {};

TEST_P(RowsFromChunks, RowsAreTheBytesStoredOverTheRowWidthCappedByTheLineCount) {
    const RowsCase& c = GetParam();
    auto& scanner = Ready(0xF113, PatternSheet(4000), c.dpi, c.lines);
    scanner.shape.chunks = c.chunks;
    // With an empty marker no transfer ends the image for the reader, so a last transfer that only
    // partly fits is dropped whole instead of being kept up to the room.
    if (!c.marker) scanner.shape.marker.clear();
    // Taken after the shape is set, so that it describes the same transfers the scan will bring.
    const std::vector<uint8_t> stream = scanner.stream(0);
    const int width = scanner.row_width();
    CallerRecord record(c.record_width, static_cast<int32_t>(c.lines));

    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // The reader overwrites the caller's width with the row width: a record given as 100 or 1000
    // wide comes back as 2592 at 300 DPI.
    EXPECT_EQ(record.image.width, width);
    EXPECT_EQ(record.image.height, c.rows);
    EXPECT_EQ(record.image.bits, 8);
    EXPECT_EQ(record.rows(), StreamRows(stream, c.chunks * kChunk, 4, c.rows, width));
    EXPECT_TRUE(record.guard_intact());
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RowsFromChunks,
    ::testing::Values(
        // the third full transfer ends with the marker: 3 × 65024 bytes stored
        RowsCase{300, 9999, 3, true, 2592, 75}, RowsCase{100, 9999, 3, true, 2592, 225},
        RowsCase{200, 9999, 3, true, 2592, 112},
        // 2592 × 100 bytes of room: three full transfers, then what still fits of the fourth
        RowsCase{300, 100, 4, true, 2592, 100}, RowsCase{300, 100, 4, false, 2592, 75},
        // less than one transfer of room: its first bytes only when it ends with the marker
        RowsCase{300, 100, 1, true, 100, 3}, RowsCase{300, 100, 1, false, 100, 0},
        // exactly 81 transfers of room, filled without the marker: the next is read, not kept
        RowsCase{300, 2032, 82, true, 2592, 2032}, RowsCase{300, 2032, 82, false, 2592, 2032},
        // a record narrower than the rows: its width × line number is the room
        RowsCase{300, 100, 4, true, 1000, 25}));

TEST_F(Rk350Reader, AStreamWithMoreRowsThanTheLineNumberGivesTheLineNumber) {
    auto& scanner = Ready(0xF113, PatternSheet(400), 100, 100);
    // Set on the simulated device behind the driver's back: the driver still holds 100 lines and
    // must cap the rows itself, although the 172800 bytes sent fit into the record's 259200.
    scanner.state.line_number = 9999;  // the device sends all 200 rows of the sheet
    const std::vector<uint8_t> stream = scanner.stream(0);
    CallerRecord record(2592, 100);  // room for 300 rows of 864 pixels
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 100);
    // The two zeros mean that no marker is blanked: the 100 rows compared take 86400 bytes and end
    // well before the stream does.
    EXPECT_EQ(record.rows(), StreamRows(stream, 0, 0, 100, 864));
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(Rk350Reader, TheRestOfAStreamLongerThanTheRecordNeverReachesTheNextScan) {
    auto& scanner = Ready(0xF113, PatternSheet(400), 300, 100);
    // Bytes the host does not read stay queued on the pipe, so a reader that stopped when the
    // record was full would hand them to the second scan as its first rows.
    scanner.keep_unread = true;
    scanner.state.line_number = 9999;  // the device sends all 600 rows of the sheet
    const std::vector<uint8_t> stream = scanner.stream(0);
    for (int scan = 0; scan < 2; ++scan) {
        CallerRecord record(2592, 100);
        ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
        // The room's three transfers; the fourth did not fit and the rest was dropped.
        EXPECT_EQ(record.image.height, 75);
        EXPECT_EQ(record.rows(), StreamRows(stream, 0, 0, 75, 2592)) << "scan " << scan;
        EXPECT_TRUE(record.guard_intact());
        // The reader has to drain the pipe to the end of the stream even though it stores nothing
        // more.
        EXPECT_EQ(queued(), 0u);
    }
}

struct MarkerCase {
    uint16_t word;
    std::vector<uint8_t> marker;
    // Whether the reader with this firmware word takes the marker as the end of the image.
    bool ends;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "word", c.word, "marker", c.marker, "ends", c.ends);
}

class EndMarkers : public testing::Rk350ScanTest,
                   public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(EndMarkers, EndTheImageByFirmwareWord) {
    auto& scanner = Ready(GetParam().word, PatternSheet(4000), 300, 100);
    scanner.shape.chunks = 2;
    // Transfers go on after the marked one, so a marker that is not recognised shows up as more
    // rows instead of a stream that runs dry.
    scanner.shape.extra_chunks = 4;
    scanner.shape.marker = GetParam().marker;
    CallerRecord record(2592, 100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // Ended in the second transfer: 2 × 65024 bytes; else the room's three transfers and a
    // fourth read that is not kept.
    EXPECT_EQ(record.image.height, GetParam().ends ? 50 : 75);
}

// 0xF101 ends on AA 55 with either pair of bytes before it, while 0xF113 needs B9 5D in front. For
// 0xF100 the cases fix only that 00 00 AA 55 does not end the image.
INSTANTIATE_TEST_SUITE_P(
    Words, EndMarkers,
    ::testing::Values(MarkerCase{0xF101, {0x00, 0x00, 0xAA, 0x55}, true},
                      MarkerCase{0xF101, {0xB9, 0x5D, 0xAA, 0x55}, true},
                      MarkerCase{0xF100, {0x00, 0x00, 0xAA, 0x55}, false},
                      MarkerCase{0xF113, {0x00, 0x00, 0xAA, 0x55}, false},
                      MarkerCase{0xF113, {0xB9, 0x5D, 0xAA, 0x55}, true}));

// One row of the sheet at 200 DPI: every pixel set to the values given, cyclically.
std::shared_ptr<const sim::Sheet> RowsOf(std::vector<uint8_t> values, int rows = 64) {
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(1728, rows), sim::SheetFace(1728, rows)});
    // Only the front face is filled, and the values must not be empty because the column is taken
    // modulo their count.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 1728; ++x) sheet->front.at(x, y) = values[x % values.size()];
    return sheet;
}

// Two pixels share a byte: 0x9C gives 9 and 0x3F gives 3, so each byte is 0x93, and 1728 pixels
// take 864 bytes, already a multiple of four.
TEST_F(Rk350Reader, FourBitsTakeTheHighHalfOfEachPixelFirstPixelHigh) {
    Ready(0xF113, RowsOf({0x9C, 0x3F}), 200, 64);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    CallerRecord record(1728, 64);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.bits, 4);
    EXPECT_EQ(record.image.width, 1728);
    EXPECT_EQ(record.stride(), 864u);
    EXPECT_EQ(record.bytes[0], 0x93);
    EXPECT_EQ(record.bytes[863], 0x93);
}

// With the threshold at 128 a pixel of 128 stays clear and 129 is set, so the eight values pack to
// 1001 0011. The last byte of the row, 215, shows that the pattern holds across its full width.
TEST_F(Rk350Reader, OneBitIsSetAboveTheThresholdOnlyLeftmostPixelHigh) {
    Ready(0xF113, RowsOf({129, 128, 0, 255, 128, 128, 200, 129}), 200, 64);
    ASSERT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcConfig(0, 0, 128, 0), TOLMARIX_OK);
    CallerRecord record(1728, 64);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.bits, 1);
    EXPECT_EQ(record.stride(), 216u);
    EXPECT_EQ(record.bytes[0], 0b10010011);
    EXPECT_EQ(record.bytes[215], 0b10010011);
}

// ---- crop ------------------------------------------------------------------------------------

// A black back face (side 1 reaches the host top row first) with a grey rectangle.
std::shared_ptr<const sim::Sheet> Rectangle(int top, int bottom, int left, int right) {
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(1728, 200, 0), sim::SheetFace(1728, 200, 0)});
    // The bottom and right bounds are exclusive: 10, 51, 100, 901 paints rows 10 to 50 and columns
    // 100 to 900.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sheet->back.at(x, y) = 200;
    return sheet;
}

// The last row and column found are themselves cut off, so the size is last minus first: 50 - 10 =
// 40 rows and 900 - 100 = 800 columns.
TEST_F(Rk350Reader, CropKeepsTheRectangleInsideTheFirstAndLastRowsAndColumnsWithARun) {
    Ready(0xF113, Rectangle(10, 51, 100, 901), 200, 200);
    ASSERT_EQ(VQ_CropOption(1), TOLMARIX_OK);
    CallerRecord record(1728, 200);
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 40);  // rows 10 to 49
    EXPECT_EQ(record.image.width, 800);  // columns 100 to 899
    EXPECT_EQ(record.image.bits, 8);
    const auto rows = record.rows();
    // Everything outside the rectangle, the whole front face included, is 0, so one stray border
    // pixel or a row from the wrong face fails this.
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](uint8_t b) { return b == 200; }));
}

// The grey columns 100 to 905 crop to 805 pixels, which fill 100 bytes and five bits of the next;
// rows are padded to four bytes, so the stride is 104.
TEST_F(Rk350Reader, CroppedOneBitRowsHaveTheirPaddingBitsClear) {
    Ready(0xF113, Rectangle(10, 51, 100, 906), 200, 200);
    ASSERT_EQ(VQ_CropOption(7), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcConfig(0, 0, 128, 128), TOLMARIX_OK);
    CallerRecord record(1728, 200);
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(record.image.width, 805);
    ASSERT_EQ(record.stride(), 104u);
    EXPECT_EQ(record.bytes[0], 0xFF);
    EXPECT_EQ(record.bytes[100], 0xF8);  // pixels 800 to 804, then padding
    EXPECT_EQ(record.bytes[101], 0x00);
    EXPECT_EQ(record.bytes[103], 0x00);
}

// With a single painted row the first and last row are the same, and last minus first would leave
// a height of 0; the full 1728 × 64 image is kept instead.
TEST_F(Rk350Reader, AnImageWhoseRunsLieInRowZeroOrInOneRowIsDeliveredUncropped) {
    for (const int top : {0, 30}) {
        Ready(0xF113, Rectangle(top, top + 1, 100, 901), 200, 64);
        ASSERT_EQ(VQ_CropOption(1), TOLMARIX_OK);
        CallerRecord record(1728, 64);
        ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
        EXPECT_EQ(record.image.width, 1728) << top;
        EXPECT_EQ(record.image.height, 64) << top;
    }
}

TEST_F(Rk350Reader, CropToContentOfARecordReversesTheRowsWithFlagOneAndRefusesWithoutData) {
    ScanImage image{16, 8, 8, static_cast<uint8_t*>(std::calloc(8, 16))};
    // Rows 2 to 5 get their own number as pixel value in columns 3 to 8, so a pixel of the result
    // tells which source row it came from.
    for (int r = 2; r < 6; ++r) std::memset(image.data + r * 16 + 3, r, 6);
    ASSERT_EQ(rk350::RK350_CropToContent(&image, 1), 0);
    EXPECT_EQ(image.width, 5);   // columns 3 to 7
    EXPECT_EQ(image.height, 3);  // rows 2 to 4
    EXPECT_EQ(image.data[0], 4);  // row 4 first
    // The cropped rows are packed anew: 5 pixels pad to a stride of 8, so offset 16 is the third
    // and last row, which holds source row 2.
    EXPECT_EQ(image.data[2 * 8], 2);
    std::free(image.data);

    ScanImage blank{16, 8, 8, static_cast<uint8_t*>(std::calloc(8, 16))};
    EXPECT_EQ(rk350::RK350_CropToContent(&blank, 2), 23);
    EXPECT_EQ(blank.width, 16);
    std::free(blank.data);
    ScanImage none{16, 8, 8, nullptr};
    EXPECT_EQ(rk350::RK350_CropToContent(&none, 2), 24);
    // The two entry points differ on a record without data: the crop to content answers 24, this
    // one answers 0.
    EXPECT_EQ(rk350::RK350_Crop(&none, 2), 0);
}

// ---- failures and bounds ---------------------------------------------------------------------

TEST_F(Rk350Reader, AFailedTransferAnswers4AndLeavesTheRecordButItsHeight) {
    // Failing the second read as well shows that a transfer already received does not reach the
    // caller's record when a later one fails.
    for (const int nth : {1, 2}) {
        auto& scanner = Ready(0xF113, PatternSheet(200), 300, 9999);
        scanner.shape.chunks = 3;
        CallerRecord record(2592, 9999);
        // An otherwise unused depth, so that any write to the field would show.
        record.image.bits = 5;
        FailRead(nth);
        EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR) << nth;
        EXPECT_EQ(record.image.width, 2592);
        EXPECT_EQ(record.image.height, 9999);
        EXPECT_EQ(record.image.bits, 5);
        EXPECT_EQ(record.bytes[0], 0xEE);
    }
}

// The cap on drained transfers is what ends the loop here, since neither a marker nor a failed
// read ever does.
TEST_F(Rk350Reader, AStreamThatNeverEndsIsReadOnlyUpToTheLongestImageAndAnswers4) {
    auto& scanner = Ready(0xF113, PatternSheet(200), 300, 100);
    scanner.shape.marker.clear();
    scanner.endless = true;
    CallerRecord record(2592, 100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    // Three transfers of room, the one that no longer fits, then the longest image's.
    EXPECT_EQ(pipe_reads(), 4 + rk350::kMaxDrainChunks);
    EXPECT_EQ(record.image.bits, 0);
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(Rk350Reader, AStreamThatTricklesPastTheClocksLimitAnswers4) {
    auto& scanner = Ready(0xF113, PatternSheet(200), 300, 9999);
    scanner.shape.marker.clear();
    scanner.endless = true;
    // Each read takes a second of the bus's clock. A read under way when the limit passes still
    // finishes, hence the allowance of 1000 ms and of one more read below.
    scanner.read_ms = 1000;
    CallerRecord record(2592, 9999);
    const uint32_t start = bus.now_ms();
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_LE(bus.now_ms() - start, rk350::kStreamTimeoutMs + 1000);
    EXPECT_LE(pipe_reads(), rk350::kStreamTimeoutMs / 1000 + 1);
}

TEST_F(Rk350Reader, ARecordTooLargeForMemoryIsRefusedBeforeTheScanStarts) {
    Ready(0xF113, PatternSheet(200), 300, 9999);
    // The limit is 1048576 bytes, while 2592 × 9999 needs 25917408. The fixture's destructor sets
    // it back to 0, so it does not carry over to other tests.
    shared::LimitWorkingStorageForTests(1 << 20);
    // One line of memory is enough only because the refusal comes before anything is written; the
    // line number set above claims 9999.
    CallerRecord record(2592, 1);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x85, true), ElementsAre());
}

TEST_F(Rk350Reader, TheRaw64KReadNeedsTheScannerOnAndTheMotorStillAndReads65536Bytes) {
    auto& scanner = Ready(0xF113, PatternSheet(100), 300);
    scanner.state.buffer_info = {0x1234, 0x5678};
    std::vector<uint8_t> buffer(rk350::kRawBlockBytes, 0xEE);
    // The span has a fixed extent, so the vector must hold exactly that many bytes.
    const std::span<uint8_t, rk350::kRawBlockBytes> block(buffer.data(), buffer.size());
    uint32_t first = 0, second = 0;
    VQ_ScannerOff();
    bus.clear_transcript();
    EXPECT_EQ(rk350::RK350_ReadRawBlock(block, &first, &second), TOLMARIX_SCANNER_OFF);
    VQ_ScannerOn();
    VQ_MotorStart();
    // Switching on and starting the motor send requests of their own; clearing them leaves only
    // what the refused read would send.
    bus.clear_transcript();
    EXPECT_EQ(rk350::RK350_ReadRawBlock(block, &first, &second), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), ElementsAre());
    VQ_MotorStop();

    const std::vector<uint8_t> bytes(rk350::kRawBlockBytes, 0x42);
    bus.device(0).queue_in(bytes);
    EXPECT_EQ(rk350::RK350_ReadRawBlock(block, &first, &second), TOLMARIX_OK);
    EXPECT_EQ(first, 0x1234u);
    EXPECT_EQ(second, 0x5678u);
    EXPECT_EQ(buffer, bytes);
    EXPECT_EQ(bus.events(sim::Op::Read).back().length, rk350::kRawBlockBytes);
    // The one queued block was used up by the read before, so this read finds the pipe empty and
    // fails.
    EXPECT_EQ(rk350::RK350_ReadRawBlock(block, &first, &second), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
