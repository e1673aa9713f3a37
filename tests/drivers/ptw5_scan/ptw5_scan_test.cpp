// PTW5 buffer scans through the exports: the image of the sheet's front at each depth, what the
// device receives before the scan starts, the scan-mode tables and the failures.
#include "drivers/ptw5/ptw5_band_reader.h"
#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/ptw5_scan/ptw5_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;
using testing::Ptw5Record;

// Scans the simulated sheet into caller-owned records and checks three things: the rows against
// the sheet, the requests against the transcript, and the answer and record height when a step
// fails. Ready opens the scanner and clears the transcript; settings or faults are then applied,
// and only after that does the scan run. Faults hit a chosen request or pipe read, which shows how
// far a scan gets before it gives up and what it has changed by then.
class Ptw5Scan : public testing::Ptw5ScanTest {};

class Ptw5ScanDepth : public Ptw5Scan, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Ptw5ScanDepth, ScanBufGivesTheFrontUprightAtTheDepth) {
    const uint32_t bits = GetParam();
    Ready(0xBA00, 100, 100, bits);
    // The record has room for 100 rows but says height 0, so the scan must take the height from
    // the line number and not from the caller.
    Ptw5Record record(100, 0);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ExpectFace(record, 0, 100, static_cast<int>(bits));
}

// The rows compared are 864, 432 and 108 bytes long at these depths.
INSTANTIATE_TEST_SUITE_P(Depths, Ptw5ScanDepth, ::testing::Values(8u, 4u, 1u));

TEST_F(Ptw5Scan, ScanBufSendsThePreambleTheModeTableAndTheStart) {
    Ready(0xBA00);
    Ptw5Record record(100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // The whole sequence is fixed, order included. The block is read again before the second 0x65,
    // and 0x71 must come before the start. In 0xB401 the high byte is the LED value of speed 6,
    // 0xB4 = 180.
    EXPECT_THAT(Sent(), ElementsAre(In(0x56, 1), In(0x55, 2), In(0x52, 16), Out(0x65, 6, 0xB401),
                                    Out(0xBD, 0),  // the hold flag is clear
                                    Out(0xB5, 288, 96), In(0x52, 16), Out(0x65, 6, 0xB401),
                                    Out(0x71), In(0x85, 2, 4, 0)));
}

TEST_F(Ptw5Scan, TheHoldFlagRidesOnTheStartWithItsDelay) {
    Ready(0xBA00);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    Ptw5Record record(100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // At speed 6 the flag turns the delay from 0 into 8 and adds 2 to the start value, 4 becoming
    // 6.
    EXPECT_EQ(RequestsOf(0xBD, false).at(0).value, 8);
    EXPECT_EQ(Starts().at(0).value, 6);
}

TEST_F(Ptw5Scan, AfterScanPaperEjectEveryScanStartCarriesItsSpeedAsIndex) {
    Ready(0xBA00);
    ASSERT_EQ(VQ_ScanPaperEject(0, 1, 3), TOLMARIX_OK);
    Ptw5Record record(100);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, &record.image, 0), TOLMARIX_OK);
    // The transcript is not cleared after VQ_ScanPaperEject, so a count of two also shows that it
    // sends no scan start itself.
    ASSERT_EQ(Starts().size(), 2u);
    EXPECT_EQ(Starts()[0].index, 3);
    EXPECT_EQ(Starts()[1].index, 3);
}

TEST_F(Ptw5Scan, TheModeTableRowFollowsTheMotorSpeed) {
    struct Row {
        int32_t speed;
        uint16_t a, b;
        uint8_t led;
    };
    // Speed 0 has a row of its own: it differs from speed 6 only in the second margin, 64 instead
    // of 96, so a fallback to the row of speed 6 would show.
    const Row rows[] = {{1, 128, 160, 60},  {2, 128, 160, 60},  {3, 160, 160, 100},
                        {4, 224, 128, 140}, {5, 256, 96, 160},  {6, 288, 96, 180},
                        {7, 288, 96, 255},  {8, 320, 96, 255},  {9, 352, 64, 255},
                        {10, 384, 64, 255}, {0, 288, 64, 180}};
    Ready(0xBA00);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        ASSERT_EQ(ptw5::SetDefaultSpeed(driver(), row.speed), TOLMARIX_OK);
        bus.clear_transcript();
        Ptw5Record record(100);
        ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
        ASSERT_EQ(RequestsOf(0xB5, false).size(), 1u);
        EXPECT_EQ(RequestsOf(0xB5, false)[0].value, row.a);
        EXPECT_EQ(RequestsOf(0xB5, false)[0].index, row.b);
        // The LED value must reach both the device's block and the driver's cache, as later
        // requests are built from them.
        EXPECT_EQ(device().current.adc[15], row.led);
        EXPECT_EQ(driver().adc.Led_bright, row.led);
    }
}

// The margin pairs a select scan sends, by firmware and mode, at motor speed 6.
struct TableCase {
    const char* name;
    uint16_t word;
    uint32_t mode;
    // Value and index of each 0xB5 request in the order sent; empty when the mode sends no table.
    std::vector<std::pair<uint16_t, uint16_t>> margins;
};

// Makes a failing case print its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TableCase& c) { return os << c.name; }

class Ptw5ModeTables : public Ptw5Scan, public ::testing::WithParamInterface<TableCase> {};

TEST_P(Ptw5ModeTables, EachModeSendsItsTable) {
    const TableCase& c = GetParam();
    Ready(c.word);
    Ptw5Record front(100), back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, c.mode), TOLMARIX_OK);
    std::vector<std::pair<uint16_t, uint16_t>> sent;
    for (const auto& r : RequestsOf(0xB5, false)) sent.emplace_back(r.value, r.index);
    EXPECT_EQ(sent, c.margins);
}

// A and C hold the same numbers, so a case cannot tell these two apart; B and D are distinct.
const std::pair<uint16_t, uint16_t> kA{288, 96}, kB{384, 128}, kC{288, 96}, kD{192, 224};

INSTANTIATE_TEST_SUITE_P(
    Firmware, Ptw5ModeTables,
    ::testing::Values(TableCase{"class 2 mode 0: D", 0xB400, 0, {kD}},
                      TableCase{"class 2 mode 1: B", 0xB400, 1, {kB}},
                      TableCase{"class 2 mode 2: C once", 0xB400, 2, {kC}},
                      TableCase{"class 2 mode 3: D", 0xB400, 3, {kD}},
                      TableCase{"subclass 1 mode 0: A", 0xBA00, 0, {kA}},
                      TableCase{"subclass 1 mode 2: A, then B", 0xBA00, 2, {kA, kB}},
                      TableCase{"subclass 1 mode 3: none", 0xBA00, 3, {}},
                      TableCase{"subclass 2 mode 3: D", 0xBA01, 3, {kD}},
                      TableCase{"subclass 3 mode 3: D", 0xBB05, 3, {kD}},
                      TableCase{"mode 9: none", 0xBA03, 9, {}}));

TEST_F(Ptw5Scan, EveryScanNeedsTheScannerOnAndSendsNothingWithout) {
    Ready(0xBA00);
    ExpectScansRefusedWhileOff();
}

TEST_F(Ptw5Scan, ARecordWithoutDataIsRefusedBeforeAnythingIsSent) {
    Ready(0xBA00);
    ScanImage empty{864, 100, 8, nullptr};
    Ptw5Record record(100);
    EXPECT_EQ(VQ_ScanBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanBuf(&empty), TOLMARIX_NO_IMAGE_DATA);
    // The record without data stands where the mode needs one: the front for mode 0, the back for
    // mode 1, and the back again for mode 3, which needs both.
    EXPECT_EQ(VQ_ScanSelectBuf(&empty, &record.image, 0), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 1), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, &empty, 3), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Ptw5Scan, AFailedStartAnswersDeviceErrorWithTheHeightSetAndNothingRead) {
    Ready(0xBA00);
    FailNth(0x85, true, 1);
    Ptw5Record record(100, 7);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    // The height went from 7 to 100 although the start failed, so it is set before the start
    // request and is not put back.
    EXPECT_EQ(record.image.height, 100);
    EXPECT_TRUE(bus.events(sim::Op::Read).empty());
}

TEST_F(Ptw5Scan, AStreamWhoseFirstTransferFailsAnswersDeviceError) {
    Ready(0xBA00);
    FailRead(1);
    Ptw5Record record(100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    // Here the start succeeded but no row arrived, so the height drops to 0 instead of keeping the
    // line number.
    EXPECT_EQ(record.image.height, 0);
}

TEST_F(Ptw5Scan, AStreamThatFailsLaterGivesTheTransfersThatArrived) {
    Ready(0xBA00);
    FailRead(3);  // a transfer is two reads of up to 16384 bytes: the second transfer fails
    Ptw5Record record(100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // One transfer carries 32 rows, 32 * 864 = 27648 bytes, more than a single read of 16384 can
    // hold. The rows that arrived count as success, and the height tells the caller how many there
    // are.
    ExpectFace(record, 0, 32, 8);
}

TEST_F(Ptw5Scan, AStreamThatStallsPastTheLimitEndsAndAnswersDeviceErrorWithoutABand) {
    auto& fw = Ready(0xBA00);
    fw.transfer_ms = ptw5::kBandStallMs + 1;
    Ptw5Record record(100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(record.image.height, 0);
}

TEST_F(Ptw5Scan, ASlowStreamWithinTheLimitIsReadWhole) {
    auto& fw = Ready(0xBA00);
    // Two such reads together stay at least 2 ms under the limit.
    fw.transfer_ms = ptw5::kBandStallMs / 2 - 1;  // each transfer takes two reads
    Ptw5Record record(100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ExpectFace(record, 0, 100, 8);
}

TEST_F(Ptw5Scan, TheStreamOfALongerSheetIsDrainedAndTheImageKeepsTheLineNumber) {
    auto& fw = Ready(0xBA00, 200, 33);
    // Must follow Ready, whose VQ_SetLineNumber has just given the device 33.
    fw.state.line_number = 200;  // the device sends more than the driver asks for
    fw.shape.marks_end = false;
    // 33 rows are one more than a transfer of 32, so the second transfer may give only its first
    // row; copying more would reach the guard bytes.
    Ptw5Record record(33);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ExpectFace(record, 0, 33, 8);
    // The surplus must be read and dropped, or the next scan would begin with rows of this sheet.
    EXPECT_EQ(bus.device(0).queued(bus.device(0).pipe_of(0x82)), 0u);
}

TEST_F(Ptw5Scan, AScanWhoseWorkingStorageCannotBeHadIsNeverStarted) {
    Ready(0xBA00);
    // 1000 bytes hold little more than one row of 864. The fixture's destructor resets the limit,
    // so it does not leak into other tests.
    shared::LimitWorkingStorageForTests(1000);
    Ptw5Record front(100), back(100);
    EXPECT_EQ(VQ_ScanBuf(&front.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_Scan("never.bmp"), TOLMARIX_DEVICE_ERROR);
    // Storage has to be obtained before the start request, because a started device sends data
    // that nobody could take in.
    EXPECT_TRUE(Starts().empty());
}

}  // namespace
}  // namespace tolmarix
