// A6 scans into records: the image at each depth from both readers, the transfer handling of
// each firmware word, what the device receives before the scan starts, and the failures.
#include "drivers/a6/a6_band_reader.h"
#include "drivers/a6/a6_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::kCountingWord;
using testing::kDrainingWord;
using testing::Out;
using testing::Ptw5Record;

// Scans into caller-owned records and checks the rows, the reported height and the guard bytes
// around the storage. At 8 bits the device sends bands of 32 rows, and the firmware word decides
// how the band reader ends: draining words read on until an end or a limit, counting words stop at
// the expected number of transfers and give up rows at the end. Without a version, one read
// fetches the whole image instead. Ready must precede the shape changes and injected failures,
// which act on the scanner it returns.
class A6Scan : public testing::A6ScanTest {};

struct DepthCase {
    uint16_t word;
    uint32_t bits;
};

// std::hex stays in force on the stream, so std::dec has to come before the depth; otherwise 8 and
// later numbers would print in hexadecimal form.
std::ostream& operator<<(std::ostream& os, const DepthCase& c) {
    return os << std::hex << "0x" << c.word << std::dec << " at " << c.bits;
}

class A6ScanDepth : public A6Scan, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(A6ScanDepth, ScanBufGivesTheFrontUpright) {
    const DepthCase c = GetParam();
    Ready(c.word, 100, 100, c.bits);
    Ptw5Record record(100, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // The counting words lose the band that carried the end and the band before it.
    const int32_t rows = a6::DrainsTransfers(c.word) ? 100 : 64;
    // 100 lines come as bands of 32, 32, 32 and 4 rows. Without the last two, 64 rows remain.
    ExpectFace(record, 0, rows, static_cast<int>(c.bits));
}

TEST_P(A6ScanDepth, BothSidesAtOnceGoIntoTheFrontRecordFrontRowsFirst) {
    const DepthCase c = GetParam();
    const int bits = static_cast<int>(c.bits);
    Ready(c.word, 100, 33, c.bits);
    firmware().shape.marks_end = false;  // the drain, or the count, ends the image
    // The front record has room for 2 x 33 rows, but its height counts one side. The back record
    // has a height and no storage, so a single byte written to it would break its guard.
    Ptw5Record front(66, 33), back(0, 33);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_OK);
    const int32_t rows = a6::DrainsTransfers(c.word) ? 33 : 32;
    EXPECT_EQ(front.image.height, rows);
    EXPECT_EQ(front.image.bits, bits);
    ExpectRows(front, 0, 0, rows, bits);
    // The back side follows directly after the rows that really came: at row 33 for a draining
    // word, at row 32 for a counting one, where the band with the 33rd row is lost.
    ExpectRows(front, rows, 1, rows, bits);
    EXPECT_TRUE(front.guard_intact());
    EXPECT_EQ(back.image.width, 864);
    EXPECT_EQ(back.image.height, rows);
    EXPECT_EQ(back.image.bits, bits);
    EXPECT_TRUE(back.guard_intact());  // its data is not written
    // The start's value is 5 for both sides at once and 4 for one side.
    EXPECT_EQ(Starts().at(0).value, 5);
}

INSTANTIATE_TEST_SUITE_P(Depths, A6ScanDepth,
                         ::testing::Values(DepthCase{kDrainingWord, 8}, DepthCase{kDrainingWord, 4},
                                           DepthCase{kDrainingWord, 1}, DepthCase{kCountingWord, 8},
                                           DepthCase{kCountingWord, 4}, DepthCase{kCountingWord, 1}));

// Rows of a one-sided scan by the stream the device sends, for each transfer mode.
struct StreamCase {
    const char* name;
    uint16_t word;
    uint32_t lines;
    int blocks;       // image transfers, 0: as the sheet gives
    // When false, no transfer announces the end, so the reader has to stop by its drain limit or
    // by its count.
    bool marks_end;
    // Status of the last image transfer, 1 or 2 here, while the ones before it carry 0. It has no
    // effect when marks_end is false.
    uint8_t end_value;
    int extra;        // transfers after the image
    int32_t rows;
    // Counts transfers, including drained ones, and not the pieces in which a counting word reads
    // them.
    size_t transfers_read;
};

std::ostream& operator<<(std::ostream& os, const StreamCase& c) { return os << c.name; }

class A6Streams : public A6Scan, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(A6Streams, TheImageHasTheRowsTheTransferModeCounts) {
    const StreamCase& c = GetParam();
    auto& fw = Ready(c.word, 200, c.lines);
    // A case with 0 keeps the number of transfers that Ready derived from the sheet and the lines.
    if (c.blocks) fw.shape.blocks = c.blocks;
    fw.shape.marks_end = c.marks_end;
    fw.shape.end_value = c.end_value;
    fw.shape.extra_blocks = c.extra;
    Ptw5Record record(static_cast<int32_t>(c.lines), 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ExpectFace(record, 0, c.rows, 8);
    // A draining transfer is one read; a counting one two pieces of at most 16384 bytes.
    EXPECT_EQ(Reads(), c.transfers_read * (a6::DrainsTransfers(c.word) ? 1 : 2));
}

// Draining keeps each band up to the end: statuses 0, 0, 1 give 3 x 32 = 96 rows. Without an end,
// 33 lines take two transfers, then 255 more are drained and the remaining 45 of the 300 extra
// ones stay unread. Counting drops the band with the end and the one before it, so 0, 0, 1 gives
// 32 rows and 0, 2 gives none. Where the count ends the image, only the last band is lost: 32 of
// 33 rows.
INSTANTIATE_TEST_SUITE_P(
    Modes, A6Streams,
    ::testing::Values(
        StreamCase{"draining: status 0 then 2", kDrainingWord, 100, 2, true, 2, 0, 64, 2},
        StreamCase{"draining: status 0, 0, 1", kDrainingWord, 100, 3, true, 1, 0, 96, 3},
        StreamCase{"draining: a first transfer with status 2", kDrainingWord, 100, 1, true, 2, 5,
                   32, 1},
        StreamCase{"draining: 33 lines without an end, 255 drained", kDrainingWord, 33, 0, false,
                   1, 300, 33, 2 + 255},
        StreamCase{"draining: the drain stops at an end", 0xD103, 33, 3, true, 1, 2, 33, 3},
        StreamCase{"counting: 33 lines without an end", kCountingWord, 33, 0, false, 1, 5, 32, 2},
        StreamCase{"counting: status 0 then 2", kCountingWord, 100, 2, true, 2, 0, 0, 2},
        StreamCase{"counting: status 0, 0, 1", kCountingWord, 100, 3, true, 1, 0, 32, 3},
        StreamCase{"counting: 0xD102 drains", 0xD102, 100, 3, true, 1, 0, 96, 3}));

TEST_F(A6Scan, ACountingScanLeavesWhatFollowsItsExpectedLinesInThePipe) {
    auto& fw = Ready(kCountingWord, 200, 33);
    fw.shape.marks_end = false;
    fw.shape.extra_blocks = 5;
    Ptw5Record record(33, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // A transfer at 8 bits has 32 x 864 = 27648 bytes of pixels and 2 more, so 27650. Two
    // transfers cover the 33 lines, and the five extra ones are still queued.
    EXPECT_EQ(Queued(), size_t{5} * 27650);
}

TEST_F(A6Scan, ACountingScanWhoseSecondTransferFailsHasNoRows) {
    Ready(kCountingWord, 200, 100);
    FailRead(3);  // the second transfer's first piece
    Ptw5Record record(100, 0);
    // A failure after the first transfer still answers OK. The one band that arrived is withheld,
    // as a counting scan withholds the last band it has.
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 0);
}

TEST_F(A6Scan, AStreamWhoseFirstTransferFailsAnswersDeviceError) {
    for (uint16_t word : {kDrainingWord, kCountingWord}) {
        SCOPED_TRACE(word);
        Ready(word, 100, 100);
        FailRead(1);
        Ptw5Record record(100, 0);
        EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(record.image.height, 0);
        // The failed scan leaves data in the pipe, which the next word's scan would otherwise read
        // as its own.
        bus.device(0).clear_queue(bus.device(0).pipe_of(0x82));
    }
}

TEST_F(A6Scan, ADrainingScanWhoseLastTransferFailsKeepsTheBandsBeforeIt) {
    Ready(kDrainingWord, 200, 100);
    // A draining transfer is a single read, so the third read is the third transfer, and the two
    // bands before it give 64 rows.
    FailRead(3);
    Ptw5Record record(100, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ExpectFace(record, 0, 64, 8);
}

TEST_F(A6Scan, TheCallersHeightsLimitTheSelectScans) {
    Ready(kDrainingWord, 100, 100);
    Ptw5Record front(10), back(0, 50);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
    ExpectFace(front, 0, 10, 8);
    // Mode 0 scans the front only, so the back record keeps the height its caller set.
    EXPECT_EQ(back.image.height, 50);
    // Room for 20 rows with a height of 10: the height limits each side, and the back side starts
    // at row 10.
    Ptw5Record both(20, 10);
    ASSERT_EQ(VQ_ScanSelectBuf(&both.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(both.image.height, 10);
    ExpectRows(both, 0, 0, 10, 8);
    ExpectRows(both, 10, 1, 10, 8);
    EXPECT_TRUE(both.guard_intact());
}

TEST_F(A6Scan, ScanBufSendsOnlyThePreambleReadsTheHoldSequenceAndTheStart) {
    Ready(0xD105);
    Ptw5Record record(100, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x56, 1), In(0x55, 2), Out(0xBE, 100), Out(0xBD, 200),
                                    Out(0xBE, 100), Out(0xB5, 352, 288), In(0x85, 2, 4, 0)));
}

TEST_F(A6Scan, TheHoldFlagAndTheScanPaperEjectSpeedRideOnTheStart) {
    Ready(kDrainingWord);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanPaperEject(0, 1, 3), TOLMARIX_OK);
    // Both settings calls send requests of their own, which must not count as part of the scan.
    bus.clear_transcript();
    Ptw5Record record(100, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // The start's value 6 is 4 for one side plus 2 for the hold. Its index 3 is the speed last
    // given to VQ_ScanPaperEject.
    EXPECT_THAT(Sent(), ElementsAre(In(0x56, 1), In(0x55, 2), Out(0xBE, 0), Out(0xBD, 3),
                                    In(0x85, 2, 6, 3)));
}

TEST_F(A6Scan, SelectModesWithoutAReversePassAnswerNotSupportedAfterThePreamble) {
    Ready(kDrainingWord);
    Ptw5Record front(100), back(100);
    for (uint32_t mode : {1u, 2u, 4u, 5u}) EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, mode), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 9), TOLMARIX_OK);
    EXPECT_TRUE(Starts().empty());
    // Four unsupported modes and mode 9 make five calls, and each read 0x56 once, so the mode is
    // judged after the preamble.
    EXPECT_EQ(RequestsOf(0x56, true).size(), 5u);
    EXPECT_TRUE(front.guard_intact());
}

TEST_F(A6Scan, EveryScanNeedsTheScannerOnAndARecordWithData) {
    Ready(kDrainingWord);
    // The size and depth are valid, so the null data pointer alone causes the refusal.
    ScanImage empty{864, 100, 8, nullptr};
    EXPECT_EQ(VQ_ScanBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanBuf(&empty), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(&empty, &empty, 0), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 3), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_TRUE(Sent().empty());
    ExpectScansRefusedWhileOff();
}

TEST_F(A6Scan, AFailedStartAnswersDeviceErrorWithTheHeightSetAndNothingRead) {
    Ready(kDrainingWord);
    // Covers two starts in a row, one for each scan call below.
    FailNth(0x85, true, 1, 2);
    Ptw5Record record(100, 7);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    // The line number of 100 had already replaced the caller's 7 when the start failed.
    EXPECT_EQ(record.image.height, 100);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Reads(), 0u);
}

TEST_F(A6Scan, AScanWhoseBuffersCannotBeHadAnswersDeviceErrorBeforeItStarts) {
    Ready(kDrainingWord);
    shared::LimitWorkingStorageForTests(100000);  // less than the image buffer of 100 lines
    Ptw5Record record(100, 0);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_Scan(dir.file("never.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    // No start was sent by the three calls, so the buffers are obtained before the device is told
    // to scan.
    EXPECT_TRUE(Starts().empty());
}

TEST_F(A6Scan, ALineNumberOf0ReadsNoRowsAndWritesNothingIntoTheRecord) {
    Ready(kDrainingWord, 100, 0);
    // The record has no storage at all, so the guard shows even a one-byte write.
    Ptw5Record record(0, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 0);
    EXPECT_TRUE(record.guard_intact());
}

// The whole-image reader of a scanner opened without its version.
class A6WholeImage : public A6Scan, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(A6WholeImage, OneSideAndBothSidesComeUpright) {
    const uint32_t bits = GetParam();
    const int b = static_cast<int>(bits);
    Ready(kCountingWord, 100, 100, bits);
    WithoutVersion();
    Ptw5Record record(100, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ExpectFace(record, 0, 100, b);
    // The image comes in one read, and no band is lost although Ready was given a counting word,
    // because WithoutVersion replaces that word.
    EXPECT_EQ(Reads(), 1u);
    Ptw5Record both(200, 100);
    ASSERT_EQ(VQ_ScanSelectBuf(&both.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(both.image.height, 100);
    ExpectRows(both, 0, 0, 100, b);
    ExpectRows(both, 100, 1, 100, b);
    EXPECT_TRUE(both.guard_intact());
}

INSTANTIATE_TEST_SUITE_P(Depths, A6WholeImage, ::testing::Values(8u, 4u, 1u));

TEST_F(A6Scan, TheWholeImagePlacesNoMoreRowsThanTheCallerGaveWhateverTheDeviceAnnounces) {
    Ready(kCountingWord, 100, 100);
    WithoutVersion();
    // The caller gives 40 rows a side while the device announces 100. The rows beyond 40 must be
    // read but not stored, and the back side goes to row 40, not to row 100.
    Ptw5Record front(2 * 40, 40);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(front.image.height, 40);
    ExpectRows(front, 0, 0, 40, 8);
    ExpectRows(front, 40, 1, 40, 8);
    EXPECT_TRUE(front.guard_intact());
    EXPECT_EQ(Queued(), 0u);  // the whole announced image was read
}

TEST_F(A6Scan, AWholeImageThatComesShortAnswersDeviceErrorAndLeavesTheRecord) {
    auto& fw = Ready(kCountingWord, 100, 100);
    WithoutVersion();
    sim::Fault fault;
    fault.match.op = sim::Op::Read;
    fault.action = sim::FaultAction::Short;
    // The read ends after 1000 of the 86400 bytes that 100 rows of 864 need.
    fault.bytes = 1000;
    bus.inject(fault);
    Ptw5Record record(100, 0);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(record.image.height, 100);  // the line number, set before the read
    // 0xEE is the byte the record was filled with beforehand, so a short image is not copied even
    // in part.
    EXPECT_EQ(record.bytes[0], 0xEE);
    (void)fw;
}

}  // namespace
}  // namespace tolmarix
