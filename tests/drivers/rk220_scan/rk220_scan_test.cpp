// The RK220's scans through the exports, against the simulated scanner: what the device receives
// before the stream, what reaches the caller's record or the BMP file, and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drivers/rk220_scan/scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::CallerRecord;
using testing::In;
using testing::Out;
using testing::PatternSheet;
using Strings = std::vector<std::string>;

class Rk220Scan : public testing::Rk220ScanTest {};

// ---- preconditions -------------------------------------------------------------------------

enum class Operation { Scan, ScanBuf, ScanSelect, ScanSelectBuf, ReadScan, ReadScanSelectImage };

void PrintTo(Operation op, std::ostream* os) {
    // Indexed by the enumerator's value, so the names must stay in the order of Operation.
    constexpr const char* kNames[] = {"VQ_Scan",         "VQ_ScanBuf", "VQ_ScanSelect",
                                      "VQ_ScanSelectBuf", "VQ_ReadScan",
                                      "VQ_ReadScanSelectImage"};
    *os << kNames[static_cast<int>(op)];
}

// Gives the six exports one signature so that a test can take the operation as its parameter. The
// file scans ignore the image and the buffer scans ignore the path. The modes are chosen so that
// each call really scans: 3 for the select scans, and 1 for VQ_ReadScan, which needs a record.
int Call(Operation op, ScanImage* image, const std::string& path) {
    switch (op) {
        case Operation::Scan: return VQ_Scan(path.c_str());
        case Operation::ScanBuf: return VQ_ScanBuf(image);
        case Operation::ScanSelect: return VQ_ScanSelect(path.c_str(), nullptr, 3);
        case Operation::ScanSelectBuf: return VQ_ScanSelectBuf(image, nullptr, 3);
        case Operation::ReadScan: return VQ_ReadScan(image, 1);
        case Operation::ReadScanSelectImage: return VQ_ReadScanSelectImage(image, 0);
    }
    return -1;
}

class Preconditions : public testing::Rk220ScanTest,
                      public ::testing::WithParamInterface<Operation> {};

TEST_P(Preconditions, ScannerOffAnswers6AndMotorRunningAnswers15WithNothingSent) {
    testing::TempDir dir;
    OpenScanner(0x8A);
    CallerRecord record;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    // No scan is pending here, yet VQ_ReadScanSelectImage answers 6 and not 10. The scanner and
    // motor checks therefore come before its check for a pending scan.
    EXPECT_EQ(Call(GetParam(), &record.image, dir.file("a.bmp")), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), ElementsAre());

    // The scanner has to be on again before the motor is started, or the second half would only
    // meet the first refusal once more.
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(Call(GetParam(), &record.image, dir.file("a.bmp")), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(Operations, Preconditions,
                         ::testing::Values(Operation::Scan, Operation::ScanBuf,
                                           Operation::ScanSelect, Operation::ScanSelectBuf,
                                           Operation::ReadScan, Operation::ReadScanSelectImage));

// A suite of its own, so that it can be instantiated with only the operations that take a record.
class RecordWithoutData : public Preconditions {};

TEST_P(RecordWithoutData, Answers11WithNothingSent) {
    OpenScanner(0x8A);
    // Without a pending scan VQ_ReadScanSelectImage would answer 10 and never show its check of
    // the record. Mode 0 stores no image, so the null record is accepted here.
    ASSERT_EQ(VQ_ReadScan(nullptr, 0), TOLMARIX_OK);  // a pending scan for the select image
    bus.clear_transcript();
    ScanImage empty{0, 0, 0, nullptr};
    // A record whose data pointer is null counts as no record at all: it gets the same answer as
    // the null pointer on the next line.
    EXPECT_EQ(Call(GetParam(), &empty, ""), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(Call(GetParam(), nullptr, ""), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(Sent(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(BufferOperations, RecordWithoutData,
                         ::testing::Values(Operation::ScanBuf, Operation::ScanSelectBuf,
                                           Operation::ReadScan, Operation::ReadScanSelectImage));

// ---- motor speed and start request ---------------------------------------------------------

struct SpeedCase {
    const char* name;
    uint8_t major, minor;
    Operation op;
    int dpi;
    // The value expected in the request, either a small number or one in the thousands, depending
    // on the firmware.
    uint16_t speed;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class MotorSpeed : public testing::Rk220ScanTest,
                   public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MotorSpeed, IsSetBeforeTheStartByFirmwareOperationAndResolution) {
    const SpeedCase c = GetParam();
    testing::TempDir dir;
    OpenScanner(c.major, c.minor);
    // The resolution is set before the transcript is cleared, so the requests it causes cannot be
    // mistaken for those of the scan.
    ASSERT_EQ(VQ_SetImageDPI(c.dpi), TOLMARIX_OK);
    scanner().sheet = PatternSheet(32);
    bus.clear_transcript();
    CallerRecord record;
    ASSERT_EQ(Call(c.op, &record.image, dir.file("a.bmp")), TOLMARIX_OK);
    // The speed goes out with the last request 0x65 that follows a block read before the start.
    const Strings sent = Sent();
    const auto start = std::find_if(sent.begin(), sent.end(),
                                    [](const std::string& s) { return s.rfind("IN 85", 0) == 0; });
    ASSERT_NE(start, sent.end());
    auto speed = start;
    // Walks back from the start request to a 0x65 that directly follows the read of the 16-byte
    // block. In a file scan the nearest 0x65 belongs to the four parameter writes and follows a
    // 0x64, so it is passed over. The walk ends at the second entry because each candidate is
    // compared with the one before it.
    while (speed != sent.begin() + 1 &&
           !((--speed)->rfind("OUT 65", 0) == 0 && *(speed - 1) == In(0x52, 16))) {
    }
    ASSERT_EQ(speed->rfind("OUT 65", 0), 0u);
    char value[8];
    // The transcript shows values as four hexadecimal digits, so 3400 is looked for as "v 0D48".
    std::snprintf(value, sizeof value, "v %04X", c.speed);
    EXPECT_THAT(*speed, ::testing::HasSubstr(value));
}

// With 0xE2 and 0xE3 an odd minor number selects the small values, and an even one gives 3400 at
// 200 DPI and 1700 at 100. The 0x8B case has an odd minor too but still gets 3400, so the rule
// does not reach that firmware. With 0xE3 0x11 the select buffer scan takes 8 at both resolutions,
// while its file counterpart takes 6 at 158 DPI.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotorSpeed,
    ::testing::Values(
        SpeedCase{"OddWordScan200", 0xE3, 0x05, Operation::Scan, 200, 4},
        SpeedCase{"OddWordScanBuf158", 0xE3, 0x05, Operation::ScanBuf, 158, 6},
        SpeedCase{"OddWordScanSelect100", 0xE2, 0x01, Operation::ScanSelect, 100, 8},
        SpeedCase{"OddWordSelectBuf200", 0xE3, 0x05, Operation::ScanSelectBuf, 200, 5},
        SpeedCase{"OddWordSelectBuf158", 0xE3, 0x05, Operation::ScanSelectBuf, 158, 6},
        SpeedCase{"E311ScanSelect158", 0xE3, 0x11, Operation::ScanSelect, 158, 6},
        SpeedCase{"E311SelectBuf158", 0xE3, 0x11, Operation::ScanSelectBuf, 158, 8},
        SpeedCase{"E311SelectBuf200", 0xE3, 0x11, Operation::ScanSelectBuf, 200, 8},
        SpeedCase{"EvenWordScanBuf200", 0xE2, 0x10, Operation::ScanBuf, 200, 3400},
        SpeedCase{"EvenWordSelectBuf100", 0xE3, 0x10, Operation::ScanSelectBuf, 100, 1700},
        SpeedCase{"Version138Scan158", 0x8A, 0, Operation::Scan, 158, 2700},
        SpeedCase{"Version138SelectBuf100", 0x8A, 0, Operation::ScanSelectBuf, 100, 1700},
        SpeedCase{"Version139ScanBuf200", 0x8B, 0x05, Operation::ScanBuf, 200, 3400},
        SpeedCase{"Version140ReadScan200", 0x8C, 0, Operation::ReadScan, 200, 3400}),
    [](const auto& info) { return info.param.name; });

TEST_F(Rk220Scan, TheStartCarriesSidesUseHoldAndTheSelectFlag) {
    testing::TempDir dir;
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(32);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    CallerRecord record;
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetUseHold(0), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_OK);
    ASSERT_EQ(VQ_Scan(dir.file("b.bmp").c_str()), TOLMARIX_OK);
    std::vector<uint16_t> values;
    for (const auto& r : RequestsOf(0x85, true)) {
        EXPECT_EQ(r.index, 0);
        EXPECT_EQ(r.length, 2);
        values.push_back(r.value);
    }
    // The value is a sum: 1 for two sides, 2 for hold, 4 for a select scan. The plain buffer scan
    // with hold gives 2, mode 3 with hold 4 + 2 + 1 = 7, and mode 0 gives 6 with hold and 4
    // without. The plain file scan without hold gives 0.
    EXPECT_THAT(values, ElementsAre(2, 7, 6, 4, 0));
}

TEST_F(Rk220Scan, TheFileScanSendsTheParameterBlockAsTheDeviceReportedItBeforeTheStart) {
    testing::TempDir dir;
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(32);
    ASSERT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_OK);
    // The motor speed; the side groups nobody had read yet, fetched from the device; the four
    // writes (the factory's sides, the configuration the open wrote, speed, direction 1, LED
    // 255); then the start.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 0x0D48, 0xFF01), In(0x52, 16),
                                    Out(0x60, 0x3012, 0x8084), Out(0x61, 0x3214, 0x8286),
                                    Out(0x64, 0x4001, 0x8090), Out(0x65, 0x0D48, 0xFF01),
                                    In(0x85, 2)));
}

TEST_F(Rk220Scan, AFailedParameterWriteAnswers4AndStartsNothing) {
    testing::TempDir dir;
    OpenScanner(0xE2, 0x10);
    // 0x61 is the second of the four parameter writes. Its failure has to stop the sequence, or
    // the device would scan with only part of its settings.
    FailRequest(0x61, false);
    EXPECT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(RequestsOf(0x85, true).empty());
    EXPECT_EQ(queued(), 0u);
}

// ---- failed starts and other modes ---------------------------------------------------------

TEST_F(Rk220Scan, ABufferScanWhoseStartFailsAnswers4WithTheHeightAlreadySet) {
    OpenScanner(0xE2, 0x10);
    ASSERT_EQ(VQ_SetLineNumber(640), TOLMARIX_OK);
    FailRequest(0x85, true);
    CallerRecord record;
    record.image.height = 5;
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    // The height comes from the line number setting and is written before the start is sent. The
    // caller's 5 is therefore lost even though no image follows.
    EXPECT_EQ(record.image.height, 640);
    EXPECT_TRUE(bus.events(sim::Op::Read).empty());
}

TEST_F(Rk220Scan, ASelectBufferScanWhoseStartFailsAnswers4WithTheRecordUntouched) {
    OpenScanner(0xE2, 0x10);
    FailRequest(0x85, true);
    CallerRecord record;
    // Four distinct values that no scan would produce, so a write to any one field shows up in the
    // checks below.
    record.image = {11, 12, 13, record.bytes.data()};
    const std::vector<uint8_t> before = record.bytes;
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(record.image.width, 11);
    EXPECT_EQ(record.image.height, 12);
    EXPECT_EQ(record.image.bits, 13);
    EXPECT_EQ(record.bytes, before);
}

TEST_F(Rk220Scan, SelectModesOtherThan0And3SetOnlyTheMotorSpeedAndAnswer0) {
    OpenScanner(0xE2, 0x10);
    CallerRecord record;
    for (const uint32_t mode : {1u, 2u, 4u, 99u}) {
        bus.clear_transcript();
        // The file name is never used in these modes, and the buffer variant below accepts a null
        // record for the same reason: no image is produced.
        EXPECT_EQ(VQ_ScanSelect("unused.bmp", nullptr, mode), TOLMARIX_OK);
        EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 0x0D48, 0xFF01)));
        bus.clear_transcript();
        EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, mode), TOLMARIX_OK);
        EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 0x0D48, 0xFF01)));
    }
}

TEST_F(Rk220Scan, TheOddWordSelectBufferScanSendsTheResolutionAgainFirst) {
    OpenScanner(0xE3, 0x05);
    scanner().sheet = PatternSheet(32);
    CallerRecord record;
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_OK);
    // The first two requests carry the resolution. After them the block read and speed write occur
    // three times, the last time directly before the start. The start value 4 is a select scan of
    // one side without hold.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB6, 200), Out(0xBD, 20), In(0x52, 16),
                                    Out(0x65, 5, 0xFF01), In(0x52, 16), Out(0x65, 5, 0xFF01),
                                    Out(0x71), Out(0xB5, 160, 320), In(0x52, 16),
                                    Out(0x65, 5, 0xFF01), In(0x85, 2, 4)));
}

TEST_F(Rk220Scan, AFileScanWithAnEmptyNameReadsTheWholeStreamAndAnswers10) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(320);
    EXPECT_EQ(VQ_Scan(""), TOLMARIX_FILE_ERROR);
    // 320 lines make ten blocks, and all are read although there is nowhere to store them.
    // Stopping early would leave the rest in the pipe for the next scan.
    EXPECT_EQ(bus.events(sim::Op::Read).size(), 10u);
    EXPECT_EQ(queued(), 0u);
}

// ---- the pipe ------------------------------------------------------------------------------

TEST_F(Rk220Scan, EachBlockIsOneReadOfTheWholeBlock) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(128);  // 64 lines at 100 DPI
    ASSERT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    CallerRecord record;
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    std::vector<uint32_t> lengths;
    for (const auto& e : bus.events(sim::Op::Read)) lengths.push_back(e.length);
    // Two blocks of 32 lines. The block keeps its 55298 bytes at 100 DPI, although a line of the
    // image is only 864 pixels wide. The read-scan protocol, by contrast, splits the same block
    // into 32768-byte pieces.
    EXPECT_THAT(lengths, ElementsAre(55298, 55298));
    EXPECT_EQ(record.image.width, 864);
}

struct PipeFailure {
    const char* name;
    // Counted from 1, so it is also the total number of reads expected: nothing is read after the
    // failure.
    int nth;                  // the read that fails
    sim::FaultAction action;
    uint32_t bytes;
    int32_t rows;
};

void PrintTo(const PipeFailure& c, std::ostream* os) { *os << c.name; }

class PipeFailures : public testing::Rk220ScanTest,
                     public ::testing::WithParamInterface<PipeFailure> {};

TEST_P(PipeFailures, EndTheImageBeforeTheBlockThatDidNotArriveWhole) {
    const PipeFailure c = GetParam();
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(320);
    FailRead(c.nth, c.action, c.bytes);
    CallerRecord record;
    // A broken pipe is not reported as an error. The caller can tell a cut image only by its
    // height, which is 0 when the first read fails.
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, c.rows);
    EXPECT_EQ(bus.events(sim::Op::Read).size(), static_cast<size_t>(c.nth));
    EXPECT_TRUE(record.guard_intact());
}

// Failing at the third read leaves two whole blocks, 2 × 32 = 64 rows. Bytes that did arrive of
// the third block do not count, whether the read failed part way or merely came up short.
INSTANTIATE_TEST_SUITE_P(
    Cases, PipeFailures,
    ::testing::Values(PipeFailure{"FirstReadFails", 1, sim::FaultAction::Fail, 0, 0},
                      PipeFailure{"ThirdReadFails", 3, sim::FaultAction::Fail, 0, 64},
                      PipeFailure{"ThirdReadMovesPartThenFails", 3, sim::FaultAction::PartialFail,
                                  1000, 64},
                      PipeFailure{"ThirdBlockArrivesShort", 3, sim::FaultAction::Short, 110593,
                                  64}),
    [](const auto& info) { return info.param.name; });

TEST_F(Rk220Scan, AStreamWithoutAnEndIsDrainedFor255BlocksAndTheRestStaysInThePipe) {
    OpenScanner(0xE2, 0x10);
    ASSERT_EQ(VQ_SetLineNumber(64), TOLMARIX_OK);
    scanner().sheet = PatternSheet(32);
    scanner().shape.marks_end = false;
    // Two blocks fill the 64 lines asked for, and 300 more follow with no end mark among them.
    scanner().shape.blocks = 2 + 300;
    CallerRecord record;
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 64);
    EXPECT_EQ(bus.events(sim::Op::Read).size(), 2u + 255u);
    // Of 302 blocks, 2 go to the image and 255 are drained, which leaves 45. The limit keeps a
    // device that never marks an end from holding the call forever.
    EXPECT_EQ(queued(), 45u * 55298u);
}

TEST_F(Rk220Scan, BlocksAfterTheEndStayInThePipe) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(64);
    scanner().shape.end_value = 2;
    scanner().shape.extra_blocks = 3;
    CallerRecord record;
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 64);
    // The end mark is in the second block, so reading stops there and the three blocks behind it
    // are left alone.
    EXPECT_EQ(queued(), 3u * 55298u);
}

TEST_F(Rk220Scan, WorkingStorageThatCannotBeHadAnswers4WithNothingSent) {
    testing::TempDir dir;
    OpenScanner(0xE2, 0x10);
    CallerRecord record;
    shared::LimitWorkingStorageForTests(1000);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_DEVICE_ERROR);
    // The file scans' own record of 1728 × 9999 bytes is refused as well.
    shared::LimitWorkingStorageForTests(1728 * 9999 - 1);
    // One byte less than the file scans need, so that this record is what gets refused. The buffer
    // scans above use the caller's record and are tested with a much lower limit.
    EXPECT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_ScanSelect(dir.file("b.bmp").c_str(), nullptr, 0), TOLMARIX_DEVICE_ERROR);
    // Covers all four calls: storage is obtained before the first request, so a refusal never
    // leaves the device with a scan under way.
    EXPECT_THAT(Sent(), ElementsAre());
}

}  // namespace
}  // namespace tolmarix
