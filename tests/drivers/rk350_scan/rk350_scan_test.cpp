// The RK350's scans through the exports: what the device receives before the stream, what
// reaches the caller's record, the BMP file or the raw file, and the refusals and failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "drivers/rk350/rk350_scan.h"
#include "support/print_fields.h"
#include "tests/drivers/rk350_scan/rk350_scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::CallerRecord;
using testing::In;
using testing::Out;
using testing::PatternSheet;
using testing::StreamRows;
using testing::TempDir;

// Runs the four exported scan calls against a simulated scanner and checks each from three sides:
// the requests on the bus, the caller's record or file, and the returned code. A test first lets
// Ready open and set up the scanner, then makes any further settings, then scans. Sent and
// RequestsOf read the bus transcript after the scan, so a test whose own setup sends requests
// clears the transcript before the call it measures. Image tests take the device's stream from the
// simulated scanner and compare it with what was delivered. Failure tests arm one request or read
// to fail, then check how far the scan got.
class Rk350Scan : public testing::Rk350ScanTest {};

// ---- preconditions ---------------------------------------------------------------------------

enum class Operation { Scan, ScanBuf, ScanSelect, ScanSelectBuf };

void PrintTo(Operation op, std::ostream* os) {
    // The enumerator's value is the index, so the names must stay in the order of Operation; an
    // enumerator added without a name here would read past the end of the array.
    constexpr const char* kNames[] = {"VQ_Scan", "VQ_ScanBuf", "VQ_ScanSelect",
                                      "VQ_ScanSelectBuf"};
    *os << kNames[static_cast<int>(op)];
}

// Uses the path for the file scans and the image for the buffer scans, and ignores the other
// argument. The two select scans get fixed options, 0 for the front and 3 for the back, so both
// reach a real side. A test that needs another option has to call the export itself.
int Call(Operation op, ScanImage* image, const std::string& path) {
    switch (op) {
        case Operation::Scan: return VQ_Scan(path.c_str());
        case Operation::ScanBuf: return VQ_ScanBuf(image);
        case Operation::ScanSelect: return VQ_ScanSelect(path.c_str(), nullptr, 0);
        case Operation::ScanSelectBuf: return VQ_ScanSelectBuf(image, nullptr, 3);
    }
    // Reached only by a value outside the enumerators; -1 then fails the comparison in the calling
    // test.
    return -1;
}

class Preconditions : public testing::Rk350ScanTest,
                      public ::testing::WithParamInterface<Operation> {};

TEST_P(Preconditions, MotorRunningAnswers15WithNothingSent) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    CallerRecord record(2592, 9999);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    // Drops the requests of the motor start, so the empty list below speaks for the scan alone.
    bus.clear_transcript();
    EXPECT_EQ(Call(GetParam(), &record.image, dir.file("a")), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), ElementsAre());
}

// The four operations refuse at different points: three check the scanner before sending anything,
// while VQ_Scan first sends its LED, delay and a motor speed.
TEST_P(Preconditions, ScannerOffAnswers6AndOnlyTheFileScanHasSentItsSettings) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    CallerRecord record(2592, 9999);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(Call(GetParam(), &record.image, dir.file("a")), TOLMARIX_SCANNER_OFF);
    if (GetParam() == Operation::Scan) {
        // Against the full file scan sequence, one pair of 0xF0 and 0xF4 and the 0x85 start are
        // absent, so the refusal falls between the first motor speed and the second.
        EXPECT_THAT(Sent(), ElementsAre(In(0xF0, 20), Out(0xF4, 6, 0xF001), Out(0x71),
                                        Out(0xBE, 76), In(0xF0, 20), Out(0xF4, 6, 0xF001)));
    } else {
        EXPECT_THAT(Sent(), ElementsAre());
    }
    // VQ_ScanBuf stores the line number in the height before it starts the device, so a height
    // still at 0 shows that the refusal comes earlier than that.
    EXPECT_EQ(record.image.height, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, Preconditions,
                         ::testing::Values(Operation::Scan, Operation::ScanBuf,
                                           Operation::ScanSelect, Operation::ScanSelectBuf));

TEST_F(Rk350Scan, ABufferScanRefusedWhileOffPrintsItsLineOnlyWhenLogging) {
    Ready(0xF113, PatternSheet(100), 300);
    VQ_ScannerOff();
    CallerRecord record(2592, 10);
    // The line depends on this flag in the driver's state. It is set just before the capture
    // begins, so the captured text holds the output of the one scan call and is compared whole,
    // newline included.
    driver().log = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "RK350_VQ_ScanBuf : make sure that feeder eanbled.\n");
}

TEST_F(Rk350Scan, ARecordWithoutDataAnswers11WithNothingSent) {
    Ready(0xF113, PatternSheet(100), 300);
    // The width is valid and the data pointer is null, so it is the missing buffer that gets
    // refused. A null record gives the same answer, from both buffer scans.
    ScanImage empty{2592, 0, 0, nullptr};
    EXPECT_EQ(VQ_ScanBuf(&empty), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(&empty, nullptr, 0), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 3), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(Sent(), ElementsAre());
}

// ---- what the device receives ------------------------------------------------------------------

TEST_F(Rk350Scan, AFileScanSendsLedDelaySpeedAndTheStartInThisOrder) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    ASSERT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_OK);
    // Each 0xF4 write follows a 20-byte read of 0xF0, because the write carries several settings
    // at once: the motor speed as value, and the LED brightness in the high byte of the index
    // (0xF0 is 240). The first pair and 0x71 belong to the LED, 0xBE is the delay, and the motor
    // speed is written twice before 0x85 starts the stream.
    EXPECT_THAT(Sent(), ElementsAre(In(0xF0, 20), Out(0xF4, 6, 0xF001), Out(0x71), Out(0xBE, 76),
                                    In(0xF0, 20), Out(0xF4, 6, 0xF001), In(0xF0, 20),
                                    Out(0xF4, 6, 0xF001), In(0x85, 2, 0, 0)));
}

struct StartCase {
    const char* name;
    Operation op;
    // Read for the two select scans alone; the plain scans have no side to choose.
    int option;
    uint8_t hold;
    // Whether an HV time is set before the scan. It shows in the start value only when the scan is
    // also held.
    bool hv;
    // Built from three bits: 1 for the back, 2 for hold, 4 for select or HV. A held select of the
    // back gives 1 + 2 + 4 = 7, a held buffer scan with HV gives 2 + 4 = 6.
    uint16_t value;
    bool delay;  // request 0xBE with 76
};

std::ostream& operator<<(std::ostream& os, const StartCase& c) { return os << c.name; }

class ScanStart : public testing::Rk350ScanTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ScanStart, CarriesSideHoldAndSelectOrHvInItsValue) {
    const StartCase& c = GetParam();
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    ASSERT_EQ(VQ_SetUseHold(c.hold), TOLMARIX_OK);
    if (c.hv) {
        ::testing::internal::CaptureStdout();
        // Setting the HV time prints a line even though this test turns no logging on, so the
        // output is captured and checked here.
        ASSERT_EQ(rk350::RK350_SetHVTime(3, 4, driver()), TOLMARIX_OK);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "HVTime[3][4]\n");
    }
    bus.clear_transcript();
    CallerRecord record(2592, 9999);
    const std::string path = dir.file("a");
    // The select scans bypass Call, which would replace the case's option with its own fixed one.
    const int r = c.op == Operation::ScanSelect     ? VQ_ScanSelect(path.c_str(), nullptr, c.option)
                  : c.op == Operation::ScanSelectBuf ? VQ_ScanSelectBuf(&record.image, nullptr,
                                                                        c.option)
                                                     : Call(c.op, &record.image, path);
    ASSERT_EQ(r, TOLMARIX_OK);
    const auto starts = RequestsOf(0x85, true);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].value, c.value);
    EXPECT_EQ(starts[0].index, 0);
    // The delay goes out for a file scan that is not held; holding drops it, and the other scans
    // do not send it.
    EXPECT_EQ(RequestsOf(0xBE, false).size(), c.delay ? 1u : 0u);
    // Starts at 9, a value no case uses, so a getter that writes nothing cannot pass. The
    // comparison also shows that the scan leaves the hold setting as it was.
    uint32_t hold = 9;
    ASSERT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, c.hold);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScanStart,
    ::testing::Values(StartCase{"file scan", Operation::Scan, 0, 0, false, 0, true},
                      StartCase{"file scan held", Operation::Scan, 0, 1, false, 2, false},
                      StartCase{"buffer scan", Operation::ScanBuf, 0, 0, false, 0, false},
                      StartCase{"buffer scan held", Operation::ScanBuf, 0, 1, false, 2, false},
                      StartCase{"buffer scan held with HV", Operation::ScanBuf, 0, 1, true, 6,
                                false},
                      StartCase{"buffer scan with HV not held", Operation::ScanBuf, 0, 0, true,
                                0, false},
                      StartCase{"select front", Operation::ScanSelect, 0, 0, false, 4, false},
                      StartCase{"select back held", Operation::ScanSelect, 3, 1, false, 7,
                                false},
                      StartCase{"select buffer back", Operation::ScanSelectBuf, 3, 0, false, 5,
                                false}));

TEST_F(Rk350Scan, AHeldBufferScanUsesTheHvFlagOnce) {
    Ready(0xF113, PatternSheet(100), 300);
    VQ_SetUseHold(1);
    ::testing::internal::CaptureStdout();
    rk350::RK350_SetHVTime(1, 1, driver());
    ::testing::internal::GetCapturedStdout();
    CallerRecord record(2592, 9999);
    // Two identical scans follow one HV setting. The first start carries 2 + 4 = 6 and uses the
    // flag up, so the second is back to the hold bit alone, 2.
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    const auto starts = RequestsOf(0x85, true);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].value, 6);
    EXPECT_EQ(starts[1].value, 2);
    EXPECT_EQ(driver().hv_flag, 0u);
}

struct SpeedCase {
    uint16_t word;
    uint32_t dpi;
    Operation op;
    uint16_t speed;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "word", c.word, "dpi", c.dpi, "op", c.op, "speed", c.speed);
}

class ScanMotorSpeed : public testing::Rk350ScanTest,
                       public ::testing::WithParamInterface<SpeedCase> {};

// For word 0xF113 at 100 and 200 DPI the plain scans run at 6 and the select scans at 8. Word
// 0xF112 runs the plain scans at 8 there, and the 300 DPI cases use 6 for both kinds.
TEST_P(ScanMotorSpeed, IsChosenByFirmwareResolutionAndScanAndKeptAsTheCode) {
    const SpeedCase& c = GetParam();
    TempDir dir;
    Ready(c.word, PatternSheet(100), c.dpi);
    CallerRecord record(2592, 9999);
    ASSERT_EQ(Call(c.op, &record.image, dir.file("a")), TOLMARIX_OK);
    const auto writes = RequestsOf(0xF4, false);
    // Guards back() below, which must not be called on an empty vector.
    ASSERT_FALSE(writes.empty());
    // The last write counts, since a file scan's earlier 0xF4 write belongs to the LED and carries
    // whatever speed was stored before.
    EXPECT_EQ(writes.back().value, c.speed);
    EXPECT_EQ(driver().motor_speed_code, c.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, ScanMotorSpeed,
    ::testing::Values(SpeedCase{0xF113, 100, Operation::ScanBuf, 6},
                      SpeedCase{0xF113, 100, Operation::ScanSelectBuf, 8},
                      SpeedCase{0xF113, 200, Operation::Scan, 6},
                      SpeedCase{0xF113, 200, Operation::ScanSelect, 8},
                      SpeedCase{0xF112, 100, Operation::ScanBuf, 8},
                      SpeedCase{0xF112, 200, Operation::Scan, 8},
                      SpeedCase{0xF000, 300, Operation::ScanBuf, 6},
                      SpeedCase{0xF000, 300, Operation::ScanSelectBuf, 6}));

// Such an option is not an error: the call answers 0 without starting the device, so callers
// cannot tell from the return value that no image arrived.
TEST_F(Rk350Scan, ASideSelectOptionOtherThan0And3SendsOnlyTheMotorSpeed) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    for (const int option : {1, 2, 4, 5}) {
        bus.clear_transcript();
        CallerRecord record(2592, 10);
        EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, static_cast<uint32_t>(option)),
                  TOLMARIX_OK);
        EXPECT_EQ(VQ_ScanSelect(dir.file("a").c_str(), nullptr, static_cast<uint32_t>(option)),
                  TOLMARIX_OK);
        // One pair of read and write for each of the two calls, with no 0x85 after either.
        EXPECT_THAT(Sent(), ElementsAre(In(0xF0, 20), Out(0xF4, 6, 0xF001), In(0xF0, 20),
                                        Out(0xF4, 6, 0xF001)));
        EXPECT_EQ(record.image.height, 0);
        // The record's filler byte is still there, so the buffer was neither cleared nor written.
        EXPECT_EQ(record.bytes[0], 0xEE);
    }
}

// ---- images --------------------------------------------------------------------------------

TEST_F(Rk350Scan, EachSideOfTheSheetReachesTheCallersRecordAsTheDeviceSentIt) {
    auto& scanner = Ready(0xF113, PatternSheet(100), 300);
    for (const int side : {0, 1}) {
        const auto stream = scanner.stream(side);
        CallerRecord record(2592, 9999);
        ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, side == 0 ? 0 : 3), TOLMARIX_OK);
        // At 300 DPI a row is 2592 bytes; the division drops any bytes after the last whole row.
        const int rows = static_cast<int>(stream.size() / 2592);
        EXPECT_EQ(record.image.height, rows);
        EXPECT_EQ(record.rows(), StreamRows(stream, stream.size(), 4, rows, 2592)) << side;
        // The front reaches the host from the sheet's bottom row, the back from its top row.
        const auto& face = side == 0 ? scanner.sheet->front : scanner.sheet->back;
        const int first = side == 0 ? face.height - 1 : 0;
        EXPECT_EQ(record.bytes[0], face.at(0, first));
        // Byte 3 of the row carries the face's pixel 2, so a column in the record is not the same
        // column on the face.
        EXPECT_EQ(record.bytes[3], face.at(2, first));
    }
}

TEST_F(Rk350Scan, AFileScanWritesTheImageAsABmpFileAtTheResolution) {
    TempDir dir;
    auto& scanner = Ready(0xF113, PatternSheet(100), 300);
    const auto stream = scanner.stream(0);
    const std::string path = dir.file("front.bmp");
    ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    const auto file = testing::ReadFile(path);
    const int rows = static_cast<int>(stream.size() / 2592);
    // The 1078 bytes before the pixels are the 14-byte file header, the 40-byte info header and
    // 256 palette entries of 4 bytes. A row of 2592 bytes is already a multiple of 4 and needs no
    // padding.
    ASSERT_EQ(file.size(), 1078u + static_cast<size_t>(rows) * 2592);
    EXPECT_EQ(testing::Le32At(file, 10), 1078u);
    EXPECT_EQ(testing::Le32At(file, 18), 2592u);
    EXPECT_EQ(testing::Le32At(file, 22), static_cast<uint32_t>(rows));
    EXPECT_EQ(testing::Le16At(file, 28), 8u);
    // Horizontal resolution in pixels per metre, counted as 3940 for each 100 DPI, so 300 DPI
    // gives 11820.
    EXPECT_EQ(testing::Le32At(file, 38), 3u * 3940u);
    const std::vector<uint8_t> pixels(file.begin() + 1078, file.end());
    // A BMP with a positive height stores its bottom row first, and the front also arrives from
    // the bottom, so the rows go into the file in stream order.
    EXPECT_EQ(pixels, StreamRows(stream, stream.size(), 4, rows, 2592));
}

TEST_F(Rk350Scan, ASideSelectScanWritesTheDeliveredRowsToARawFile) {
    TempDir dir;
    auto& scanner = Ready(0xF113, PatternSheet(200), 200, 150);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    CallerRecord record(2592, 150);
    // The buffer scan supplies the expected bytes for the file scan of the same side below, so the
    // raw file is checked to hold those rows and no header.
    ASSERT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 3), TOLMARIX_OK);
    const std::string path = dir.file("back.raw");
    ASSERT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 150);
    EXPECT_EQ(testing::ReadFile(path), record.rows());
    // The back's bit and the select bit, 1 + 4.
    EXPECT_EQ(scanner.state.scans.back().value, 5);
}

TEST_F(Rk350Scan, AFileThatCannotBeWrittenIsReportedAfterTheSheetWasRead) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    const std::string missing = dir.file("no-such-dir/x");
    EXPECT_EQ(VQ_Scan(""), TOLMARIX_FILE_ERROR);
    // Nothing of the sheet may stay queued after the failure, or the next scan would begin with
    // this one's leftover bytes.
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(VQ_Scan(missing.c_str()), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(queued(), 0u);
    // The same unwritable path gives a different code here: VQ_ScanSelect reports a file failure
    // as a device error, and a null name likewise.
    EXPECT_EQ(VQ_ScanSelect(missing.c_str(), nullptr, 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(VQ_ScanSelect(nullptr, nullptr, 0), TOLMARIX_DEVICE_ERROR);
    // One start for each of the four calls, so none of them checked its file name before scanning.
    EXPECT_EQ(RequestsOf(0x85, true).size(), 4u);
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(Rk350Scan, ARawFileScanWhoseStreamFailsAnswers4AndWritesNoFile) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    const std::string path = dir.file("front.raw");
    // The first read succeeds and the second fails, so part of the image has arrived. No file may
    // exist afterwards, because writing waits for the whole stream.
    FailRead(2);
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Rk350Scan, AFailedStartAnswers4AndOnlyTheBufferScanHasSetTheHeight) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300, 500);
    CallerRecord record(2592, 500);
    FailNth(0x85, true);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    // The line number given to Ready is already in the height when the start fails, so a caller
    // must go by the return value and not take the height as rows received.
    EXPECT_EQ(record.image.height, 500);
    CallerRecord other(2592, 500);
    // The failure is armed again before each scan, as one arming serves one failing request.
    FailNth(0x85, true);
    EXPECT_EQ(VQ_ScanSelectBuf(&other.image, nullptr, 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(other.image.height, 0);
    FailNth(0x85, true);
    EXPECT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    // A failed start must not be followed by a read of the pipe, which would wait for a stream
    // that was never begun.
    EXPECT_THAT(bus.events(sim::Op::Read), ElementsAre());
}

TEST_F(Rk350Scan, AFailedDelayOrMotorSpeedStopsAFileScanBeforeItStarts) {
    TempDir dir;
    Ready(0xF113, PatternSheet(100), 300);
    FailNth(0xBE, false);
    EXPECT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    FailNth(0xF4, false, 2);  // the LED, then the motor speed
    EXPECT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    // A buffer scan also writes 0xF4 more than once before its start, so the same count makes it
    // fail.
    FailNth(0xF4, false, 2);
    CallerRecord record(2592, 9999);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x85, true), ElementsAre());
}

}  // namespace
}  // namespace tolmarix
