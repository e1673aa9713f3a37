// The raw and select readers on marker streams of a scanned colour face: rows and heights, the
// planes each colour mode gives each record at 8, 4 and 1 bits, the caps, what a record's entry
// size holds, overruns and failures, and the stored deskew image.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "drivers/shared/working_storage.h"
#include "tests/drivers/rk220k_colour/colour_fixture.h"

namespace tolmarix::rk220k {
namespace {

using testing::Bytes;
using testing::FaceRow;
using testing::PackedRow;
using testing::PatternFace;
using testing::Record;

// The row width at 200 DPI, where the readers use it whatever width the call passes.
constexpr uint32_t W = 1728;
constexpr uint32_t kLines = 6246;  // the line number's default plus 246

// Three full chunks of rows, the last ending with the marker: 3 × 65024 bytes, 112 rows.
Bytes ThreeChunks() {
    // The four bytes left free take the end marker, so the stream is exactly three chunks. 195068
    // bytes are 112 whole rows of 1728 and a part row.
    Bytes rows(3 * testing::kChunk - 4);
    // Each row is filled with its number counted from 1, so row 0 holds 1 and row 111 holds 112. A
    // byte read back tells which row it came from and can't be taken for the zero padding of a
    // short stream.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i / W + 1);
    return testing::Chunks(rows);
}

// Settings with three different thresholds, indexed by channel, so a plane compared with another
// channel's threshold shows up in the 1-bit results. The fields not set here keep their defaults.
ColourImageSettings Mode(uint8_t mode, uint32_t deskew = 0) {
    ColourImageSettings s;
    s.scan_color = mode;
    s.deskew_option = deskew;
    s.threshold_cache = {100, 150, 200};
    return s;
}

class ColourReaders : public testing::ColourPipeTest {};

// The height reported is one below the rows copied: 112 whole rows arrive and 111 are reported.
TEST_F(ColourReaders, RawReaderCopiesEveryRowAndReportsOneFewer) {
    Send(ThreeChunks());
    // The raw reader accepts up to three times width times height, so the storage behind a record
    // must be that large, not just one plane.
    Record r(W, kLines, 3 * kLines * W);
    ASSERT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), 1);
    EXPECT_EQ(r.image.width, 1728);
    EXPECT_EQ(r.image.height, 111);
    EXPECT_EQ(r.image.bits, 8);
    EXPECT_EQ(r.data(111 * W, 4), Bytes(4, 112));  // row 112 is copied too
    EXPECT_EQ(r.storage[112 * W], Record::kGuard);  // the part row with the marker is dropped
}

// Widths are fixed at 100 and 200 DPI, while at 300 DPI the width passed in is used. The same
// 195068 bytes give 225 rows of 864, 112 of 1728 or 97 of 2000, and each height is one fewer.
TEST_F(ColourReaders, RowsAreAsWideAsTheResolutionSays) {
    struct Case {
        int dpi;
        uint32_t width;
        int32_t height;
    };
    const Case cases[] = {{100, 864, 224}, {200, 1728, 111}, {300, 2000, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        g_imageDpi = c.dpi;
        Send(ThreeChunks());
        Record r(2000, kLines, 3 * kLines * 2000);
        ASSERT_EQ(RK220K_ReadScanData(&r.image, 2000, kLines, 0, 0), 1);
        EXPECT_EQ(r.image.width, static_cast<int32_t>(c.width));
        EXPECT_EQ(r.image.height, c.height);
    }
}

TEST_F(ColourReaders, TheFormatCodeGivesTheBitsAndOtherCodesKeepTheRecords) {
    const std::pair<uint32_t, int32_t> cases[] = {{0, 8}, {1, 4}, {2, 1}, {24, 24}, {16, 5}, {3, 5}};
    for (const auto& [code, bits] : cases) {
        SCOPED_TRACE(code);
        Send(ThreeChunks());
        // The record starts at 5 bits, a depth none of the known codes sets, so a 5 afterwards
        // proves that codes 16 and 3 left the field alone.
        Record r(W, kLines, 3 * kLines * W, 5);
        ASSERT_EQ(RK220K_ReadScanData(&r.image, W, kLines, code, 0), 1);
        EXPECT_EQ(r.image.bits, bits);
        EXPECT_EQ(r.image.height, 111);  // raw rows whatever the depth
    }
}

TEST_F(ColourReaders, RawReaderTakesAtMostThreeTimesTheRecordAndLeavesNothingBehind) {
    // Twelve chunks of pure row data leave no room for the marker, which therefore comes in a
    // chunk after them. The reader has to go well past the record's capacity to find it.
    Send(testing::Chunks(Bytes(12 * testing::kChunk, 7)));
    Send(testing::Chunks(Bytes(100, 9)));  // the next scan
    Record r(W, 20, 3 * 20 * W);             // 103680 bytes: one chunk and a part
    ASSERT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), 1);
    EXPECT_EQ(r.image.height, 36);  // 65024 / 1728 = 37 rows
    EXPECT_TRUE(r.guard_intact());
    // The surplus of the first scan was read up to its marker and no further. Stopping early would
    // leave old rows in front of the next scan, and reading on would eat into it.
    EXPECT_EQ(Left(), testing::kChunk);
}

TEST_F(ColourReaders, AFailedReadLeavesTheRecordAsItWas) {
    Send(ThreeChunks());
    // The first chunk arrives and the second read fails, so the reader already holds good rows
    // when it has to give up.
    bus.inject({.match = {.op = sim::Op::Read}, .nth = 2});
    Record r(W, kLines, 3 * kLines * W, 8);
    EXPECT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 1, 0), 0);
    EXPECT_EQ(r.image.height, static_cast<int32_t>(kLines));
    EXPECT_EQ(r.image.bits, 8);
    // Not even the first chunk has reached the record, so its data is written only once the stream
    // has been read successfully. The bits above also stay 8, although format code 1 would have
    // set 4.
    EXPECT_EQ(r.storage[0], Record::kGuard);
}

TEST_F(ColourReaders, AScanOfNoRowsReportsHeightZero) {
    // An empty scan is still one whole chunk, zero padding with the marker at its end. The reader
    // can't tell padding from rows, so the height depends on how many rows fit into 65024 bytes.
    Send(testing::Chunks(Bytes{}));
    Record raw(W, kLines, 3 * kLines * W);
    ASSERT_EQ(RK220K_ReadScanData(&raw.image, 100000, kLines, 0, 0), 1);  // 200 DPI: 1728
    EXPECT_EQ(raw.image.height, 36);  // the padding's 37 rows
    // At 300 DPI the width of 100000 counts, and a single row is longer than the chunk. With no
    // whole row the height stays 0 and the usual subtraction of one must not take it to -1.
    g_imageDpi = 300;
    Send(testing::Chunks(Bytes{}));
    ASSERT_EQ(RK220K_ReadScanData(&raw.image, 100000, kLines, 0, 0), 1);  // rows of 100000
    EXPECT_EQ(raw.image.height, 0);
    // One mode with a single plane and one with two, both with the deskew option on, so storing
    // the deskew copy must also cope with zero rows.
    for (const uint8_t mode : {4, 1}) {
        Send(testing::Chunks(Bytes{}));
        Record first(100000, 10, 10 * 100000), second(100000, 10, 10 * 100000);
        ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, 100000, kLines, 0, 0,
                                            Mode(mode, 1)),
                  1);
        EXPECT_EQ(first.image.height, 0);
        EXPECT_EQ(second.image.height, 0);
    }
}

// A missing first record or missing data is refused before the pipe is touched. A valid second
// record doesn't make up for a missing first, and the scan stays queued for a later call.
TEST_F(ColourReaders, WithoutARecordNothingIsRead) {
    Send(ThreeChunks());
    Record r(W, 100, 100 * W);
    EXPECT_EQ(RK220K_ReadSelectScanData(nullptr, &r.image, W, kLines, 0, 0, Mode(1)), 0);
    EXPECT_EQ(RK220K_ReadThreeColorScanData(nullptr, &r.image, W, kLines, 0, 0, Mode(1)), 0);
    EXPECT_EQ(RK220K_ReadScanData(nullptr, W, kLines, 0, 0), 0);
    r.image.data = nullptr;
    EXPECT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), 0);
    EXPECT_EQ(Left(), 3 * testing::kChunk);
}

// A chunk of `fill` bytes, ending with the marker when asked.
Bytes Chunk(uint8_t fill, bool marker = false) {
    // The chunk keeps its full length, with the marker written over the last four fill bytes.
    // Unlike the fixture's Chunks, this lets a test place or omit the marker in each chunk by
    // itself.
    Bytes chunk(testing::kChunk, fill);
    if (marker) {
        const uint8_t end[] = {0xB9, 0x5D, 0xAA, 0x55};
        std::copy(std::begin(end), std::end(end), chunk.end() - 4);
    }
    return chunk;
}

// Makes one stream of the chunks, so a marker split over a chunk boundary lies in adjoining bytes.
Bytes Join(std::initializer_list<Bytes> chunks) {
    Bytes all;
    for (const Bytes& c : chunks) all.insert(all.end(), c.begin(), c.end());
    return all;
}

TEST_F(ColourReaders, TheImageEndsOnlyWithTheMarkerInTheLastFourPlacesOfAChunk) {
    Bytes early = Chunk(1);  // the marker five bytes from the end, then split over two chunks
    early[testing::kChunk - 5] = 0xB9, early[testing::kChunk - 4] = 0x5D;
    early[testing::kChunk - 3] = 0xAA, early[testing::kChunk - 2] = 0x55;
    Bytes split_a = Chunk(2), split_b = Chunk(3, true);
    split_a[testing::kChunk - 2] = 0xB9, split_a[testing::kChunk - 1] = 0x5D;
    split_b[0] = 0xAA, split_b[1] = 0x55;
    Send(Join({early, split_a, split_b, Chunk(9, true)}));
    Record r(W, kLines, 3 * kLines * W);
    // Taken just before the read so that the comparison below counts only searches made while
    // reading.
    const uint64_t searches = bus.enumerations();
    ASSERT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), 1);
    EXPECT_EQ(r.image.height, 111);  // three chunks, 112 rows
    // Marker bytes in the wrong place are image data and must reach the record unchanged, here the
    // last one of the early marker and below the first one of the split marker.
    EXPECT_EQ(r.storage[testing::kChunk - 2], 0x55);
    EXPECT_EQ(r.storage[2 * testing::kChunk - 2], 0xB9);
    EXPECT_EQ(Left(), testing::kChunk);  // the next scan's chunk
    // Whole chunks, each one read without the presence search.
    EXPECT_EQ(bus.enumerations(), searches);
    for (const auto& read : bus.events(sim::Op::Read)) EXPECT_EQ(read.length, testing::kChunk);
}

// A failed read is judged by what it put in the buffer: with the marker in the last four places
// the scan is complete, and the 130048 bytes of both chunks count.
TEST_F(ColourReaders, AChunkReadThatFailsEndsTheImageWhenItCarriesTheMarker) {
    Send(Join({Chunk(1), Chunk(2, true)}));
    // The device delivers the whole chunk and reports failure.
    bus.inject({.match = {.op = sim::Op::Read}, .nth = 2, .action = sim::FaultAction::PartialFail,
                .bytes = testing::kChunk});
    Record r(W, kLines, 3 * kLines * W);
    ASSERT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), 1);
    EXPECT_EQ(r.image.height, 74);  // two chunks, 75 rows
}

TEST_F(ColourReaders, ALastChunkWithoutTheMarkerIsDroppedAndTheScanReadToItsMarker) {
    struct Case {
        const char* what;
        Bytes stream;
        int result;
        int32_t height;
    };
    // The record has room for 103680 bytes, so the first chunk fits and the second would overrun
    // it. Once a chunk is kept and the next has arrived, the scan succeeds even if the device then
    // stops. If the device stops while there is still room, the scan fails.
    const Case cases[] = {
        {"the marker follows", Join({Chunk(1), Chunk(2), Chunk(3, true)}), 1, 36},
        {"the device stops after the part kept", Join({Chunk(1), Chunk(2)}), 1, 36},
        {"the device stops before", Chunk(1), 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().clear_queue(device().pipe_of(0x82));
        Send(c.stream);
        Record r(W, 20, 3 * 20 * W, 8);  // room for one chunk and a part
        r.image.height = 20;
        EXPECT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), c.result);
        // After a failure the record must still have the height of 20 it came with.
        EXPECT_EQ(r.image.height, c.result == 1 ? c.height : 20);
        EXPECT_TRUE(r.guard_intact());
        EXPECT_EQ(Left(), 0u);
    }
}

TEST_F(ColourReaders, AStreamThatNeverEndsIsReadUpToTheLongestScanAndAnswers0) {
    // The record holds 3 × 10 × 64 = 1920 bytes, less than one chunk, so the very first chunk is
    // already surplus and the reader goes straight to looking for the marker.
    g_imageDpi = 300;  // rows of 64 bytes: the longest scan is 31 chunks
    ASSERT_EQ(LongestScanChunks(64), 31u);
    // More chunks than the limit allows, so the reader stops by its own count and not because the
    // pipe ran dry.
    for (int i = 0; i < 40; ++i) Send(Chunk(static_cast<uint8_t>(i)));
    Record r(64, 10, 3 * 10 * 64, 8);
    EXPECT_EQ(RK220K_ReadScanData(&r.image, 64, kLines, 0, 0), 0);
    EXPECT_EQ(PipeReads(), 32u);  // the chunk that fits no more, then the longest scan's
    EXPECT_EQ(r.image.bits, 8);
    EXPECT_TRUE(r.guard_intact());
}

TEST_F(ColourReaders, AStreamThatTricklesPastTheClocksLimitAnswers0) {
    // Each read takes one second of virtual time. No single read is slow, so only a limit on the
    // whole scan can end it, and with 100 chunks queued the pipe doesn't run out first.
    firmware().chunk_ms = 1000;
    for (int i = 0; i < 100; ++i) Send(Chunk(static_cast<uint8_t>(i)));
    Record r(W, 20, 3 * 20 * W, 8);
    const uint32_t start = bus.now_ms();
    EXPECT_EQ(RK220K_ReadScanData(&r.image, W, kLines, 0, 0), 0);
    EXPECT_LE(bus.now_ms() - start, 62000u);
    EXPECT_LE(PipeReads(), 62u);
}

TEST_F(ColourReaders, WithoutTheMemoryForTheCapacityTheReadersAnswer0) {
    // Far below what a 200-line record needs (3 × 200 × 1728 = 1036800 bytes for the raw reader),
    // so each reader fails to get its buffer and must leave the record unchanged.
    shared::LimitWorkingStorageForTests(100000);
    Send(ThreeChunks());
    Record first(W, 200, 3 * 200 * W, 8);
    EXPECT_EQ(RK220K_ReadScanData(&first.image, W, kLines, 0, 0), 0);
    EXPECT_EQ(RK220K_ReadSelectScanData(&first.image, nullptr, W, kLines, 0, 0, Mode(1)), 0);
    EXPECT_EQ(RK220K_ReadThreeColorScanData(&first.image, nullptr, W, kLines, 0, 0, Mode(1)), 0);
    EXPECT_EQ(first.image.height, 200);
    // The limit isn't part of the fixture and would carry over to later tests. The checks above
    // are EXPECTs, which don't leave the test on failure, so this line is reached.
    shared::LimitWorkingStorageForTests(0);
}

TEST_F(ColourReaders, SelectReaderHeightsOfThreeChunksByMode) {
    struct Case {
        uint8_t mode;
        uint32_t deskew;
        int32_t first, second;
    };
    // All cases start from 112 rows. Mode 4 has one plane and reports one row fewer, mode 1 splits
    // the rows into 56 lines for each record, and mode 0 reports raw rows, with one fewer only
    // under the deskew option. Mode 7 reports the rows without a plane.
    const Case cases[] = {{4, 0, 111, 0}, {1, 0, 56, 56}, {0, 0, 112, 0}, {0, 1, 111, 0},
                          {7, 0, 112, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.deskew ? " deskew" : ""));
        Send(ThreeChunks());
        Record first(W, 200, 3 * 200 * W, 0), second(W, 200, 3 * 200 * W, 0);
        ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 0, 0,
                                            Mode(c.mode, c.deskew)),
                  1);
        EXPECT_EQ(first.image.height, c.first);
        EXPECT_EQ(second.image.height, c.second);
        EXPECT_EQ(first.image.width, 1728);
        EXPECT_EQ(second.image.width, 1728);
        EXPECT_EQ(first.image.bits, 8);
    }
}

TEST_F(ColourReaders, ModeOneSendsEvenRowsToTheFirstRecordAndOddRowsToTheSecond) {
    Send(ThreeChunks());
    Record first(W, 200, 200 * W), second(W, 200, 200 * W);
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 0, 0, Mode(1)), 1);
    // Row values count from 1, so line i of the first record is row 2i with value 2i + 1, and the
    // second record has the row after it. The last line, 55, holds 111 and 112.
    for (int i : {0, 27, 55}) {
        EXPECT_EQ(first.data(static_cast<size_t>(i) * W, W), Bytes(W, static_cast<uint8_t>(2 * i + 1)));
        EXPECT_EQ(second.data(static_cast<size_t>(i) * W, W), Bytes(W, static_cast<uint8_t>(2 * i + 2)));
    }
    EXPECT_EQ(first.storage[56 * W], Record::kGuard);
}

TEST_F(ColourReaders, TheLineCountTheDeviceWasGivenCapsBothRecords) {
    // 1000 rows make 500 lines in a two-plane mode and the records hold 600, so neither the stream
    // nor the records can be what limits the height to 256.
    Send(testing::Chunks(Bytes(1000 * W, 50)));
    Record first(W, 600, 600 * W), second(W, 600, 600 * W);
    ColourImageSettings s = Mode(2);
    s.device_lines = 256;
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, 256, 0, 0, s), 1);
    EXPECT_EQ(first.image.height, 256);
    EXPECT_EQ(second.image.height, 256);
}

TEST_F(ColourReaders, AModeAboveSixSetsTheGeometryAndWritesNoData) {
    Send(ThreeChunks());
    // With no guard bytes the storage is exactly the record's image, so it can be compared as a
    // whole with its initial fill.
    Record first(W, 200, 200 * W, 0, 0), second(W, 200, 200 * W, 0, 0);
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 2, 0, Mode(7)), 1);
    EXPECT_EQ(first.image.bits, 1);
    EXPECT_EQ(second.image.bits, 1);
    EXPECT_EQ(first.image.height, 112);
    EXPECT_EQ(first.storage, Bytes(200 * W, Record::kGuard));
    EXPECT_EQ(second.storage, Bytes(200 * W, Record::kGuard));
}

TEST_F(ColourReaders, ARecordNarrowerThanTheRowsGetsNoMoreThanItsEntrySizeHolds) {
    const struct {
        // The rows are twice as wide as the records, so a copy sized by the scan's rows would run
        // over the end. What the record's own width and height describe has to be the bound, with
        // three raw rows to a line in mode 0.
        uint8_t mode;
        size_t room;  // what the entry size describes: raw rows in mode 0, lines otherwise
    } cases[] = {{0, 3 * 100 * 864}, {1, 100 * 864}, {4, 100 * 864}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Send(testing::Chunks(Bytes(2000 * W, 80)));
        Record first(864, 100, c.room), second(864, 100, c.room);
        ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 0, 0,
                                            Mode(c.mode)),
                  1);
        EXPECT_TRUE(first.guard_intact());
        EXPECT_TRUE(second.guard_intact());
        EXPECT_EQ(Left(), 0u);
    }
}

TEST_F(ColourReaders, AScanLongerThanTheRecordIsCutAndTheNextScanStartsClean) {
    // A 50-line record takes 100 of these rows, 50 for each plane. The rest must be read and
    // dropped, or the second call would find rows of 30 instead of 90.
    Send(testing::Chunks(Bytes(2 * 6 * 50 * W, 30)));  // twice the capacity
    Send(testing::Chunks(Bytes(10 * W, 90)));           // the next scan
    Record first(W, 50, 50 * W), second(W, 50, 50 * W);
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 0, 0, Mode(1)), 1);
    EXPECT_EQ(first.image.height, 50);
    EXPECT_EQ(first.data(49 * W, W), Bytes(W, 30));
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 0, 0, Mode(5)), 1);
    EXPECT_EQ(first.image.height, 36);  // one chunk: 37 rows, one fewer delivered
    EXPECT_EQ(first.data(0, W), Bytes(W, 90));
    EXPECT_EQ(Left(), 0u);
}

TEST_F(ColourReaders, AStreamThatStopsFailsTheSelectAndThreeColourReaders) {
    for (const bool three_colour : {false, true}) {
        SCOPED_TRACE(three_colour);
        // The stream stops after two chunks without a marker, while the records still have room,
        // so the rows received don't count as a scan.
        Send(testing::Chunks(Bytes(200 * W, 1), {.marker = {}, .chunks = 2}));
        Record first(W, 200, 200 * W, 8), second(W, 200, 200 * W, 8);
        const int r = three_colour ? RK220K_ReadThreeColorScanData(&first.image, &second.image, W,
                                                                   kLines, 0, 0, Mode(1))
                                   : RK220K_ReadSelectScanData(&first.image, &second.image, W,
                                                               kLines, 0, 0, Mode(1));
        EXPECT_EQ(r, 0);
        EXPECT_EQ(first.image.height, 200);
        EXPECT_EQ(first.image.bits, 8);
    }
}

// Planes of each mode at each depth, against the face that was scanned.
class Planes : public testing::ColourPipeTest,
               public ::testing::WithParamInterface<std::tuple<uint8_t, uint32_t>> {};

TEST_P(Planes, EachRecordGetsItsChannelOfEveryLineAtItsDepth) {
    const auto [mode, format] = GetParam();
    const int bits = format == 0 ? 8 : format == 1 ? 4 : 1;
    constexpr int kFaceLines = 40;
    const sim::ColourFace face = PatternFace(W, kFaceLines);
    Send(sim::ColourMarkerStream(face, {.scan_color = mode, .width = W}));
    Record first(W, 200, 3 * 200 * W), second(W, 200, 3 * 200 * W);
    const ColourImageSettings s = Mode(mode);
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, format, 0, s), 1);

    const std::vector<int> channels = sim::ColourRowChannels(mode, false);
    if (mode == 0) {
        // Three raw rows a line as they came, whatever the depth: 4 chunks, 150 rows.
        EXPECT_EQ(first.image.height, 150);
        for (int line : {0, 17, kFaceLines - 1})
            for (int p = 0; p < 3; ++p)
                EXPECT_EQ(first.data(static_cast<size_t>(3 * line + p) * W, W),
                          FaceRow(face, channels[static_cast<size_t>(p)], line));
        return;
    }
    const size_t stride = static_cast<size_t>(ScanImageStride(W, bits));
    // Two planes make 80 rows, which take three chunks: 112 rows or 56 lines. One plane makes 40
    // rows, which take two chunks: 75 rows, reported as 74.
    const int32_t lines = channels.size() == 2 ? 56 : 74;  // the padding's rows count too
    EXPECT_EQ(first.image.height, lines);
    EXPECT_EQ(first.image.bits, bits);
    EXPECT_EQ(second.image.height, channels.size() == 2 ? lines : 0);
    for (size_t k = 0; k < channels.size(); ++k) {
        const Record& record = k == 0 ? first : second;
        // The threshold belongs to the channel and not to the record's position, since the second
        // record may hold green in one mode and another channel in the next.
        const uint8_t threshold = s.threshold_cache[static_cast<size_t>(channels[k])];
        for (int line : {0, 1, 23, kFaceLines - 1})
            EXPECT_EQ(record.data(static_cast<size_t>(line) * stride, stride),
                      PackedRow(FaceRow(face, channels[k], line), bits, threshold, stride))
                << "record " << k << " line " << line;
        // The last line reported lies beyond the 40 lines of the face and holds zero padding,
        // which packs to zero at every depth. Nothing may be written after it.
        EXPECT_EQ(record.data(static_cast<size_t>(lines - 1) * stride, stride), Bytes(stride, 0));
        EXPECT_EQ(record.storage[static_cast<size_t>(lines) * stride], Record::kGuard);
    }
}

INSTANTIATE_TEST_SUITE_P(ModesAndDepths, Planes,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4, 5, 6),
                                            ::testing::Values(0u, 1u, 2u)));

// Pixel 0 equals its plane's threshold and pixel 1 is one above, so only the second bit is set:
// 0x80 >> 1 = 0x40. With the thresholds swapped, red would give 0x00 and green 0xC0.
TEST_F(ColourReaders, OneBitComparesEachPlaneWithItsOwnThreshold) {
    Bytes rows(2 * W, 0);
    rows[0] = 100, rows[1] = 101;              // red row
    rows[W] = 200, rows[W + 1] = 201;          // green row
    Send(testing::Chunks(rows));
    Record first(W, 200, 200 * W), second(W, 200, 200 * W);
    ColourImageSettings s = Mode(1);
    s.threshold_cache = {100, 200, 0};
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 2, 0, s), 1);
    EXPECT_EQ(first.storage[0], 0x40);
    EXPECT_EQ(second.storage[0], 0x40);
}

TEST_F(ColourReaders, WithTheDeskewOptionARawCopyIsStoredAndTheRecordsGetTheScanAsRead) {
    struct Case {
        uint8_t mode;
        int32_t stored_height;
        uint64_t stored_rows;
    };
    // Three chunks: 112 rows.
    const Case cases[] = {{0, 111, 111}, {1, 56, 112}, {4, 111, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Without the reset a case could pass on the image stored by the case before it.
        ResetStoredDeskewImage();
        // A nonzero start shows that the read itself sets the angle to 0.
        g_rk220k_deskew.deskew_angle = 5.0;
        Send(ThreeChunks());
        Record first(W, 200, 3 * 200 * W), second(W, 200, 3 * 200 * W);
        ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, &second.image, W, kLines, 0, 0,
                                            Mode(c.mode, 1)),
                  1);
        const StoredDeskewImage& stored = TheStoredDeskewImage();
        EXPECT_EQ(stored.width, 1728);
        EXPECT_EQ(stored.height, c.stored_height);
        EXPECT_EQ(stored.bits, 8);
        EXPECT_EQ(stored.bytes, c.stored_rows * W);
        // A sheet of uniform rows is straight: deskewed as it is, angle 0.
        EXPECT_EQ(g_rk220k_deskew.deskew_angle, 0.0);
        // Row 3 of the stored copy is row 3 of the scan, value 4, in each mode: the planes stay
        // interleaved there, even where the records get them separated.
        EXPECT_EQ(stored.data[3 * W], 4);
        EXPECT_EQ(first.storage[0], 1);
    }
}

}  // namespace
}  // namespace tolmarix::rk220k
