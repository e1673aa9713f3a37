// The LV800N's scans into a caller's record: the starts it sends with its own hold flag, the
// image its reader builds, what bounds the read, and the hold flag and select byte after.
#include <vector>

#include "drivers/lv800n/lv800n_entries.h"
#include "tests/drivers/lv800n/lv800n_scan_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the same scan at each pixel depth, since the depth changes the bytes per line and with them
// every offset the reader computes.
class Lv800nScanBufDepth : public Lv800nScanTest, public ::testing::WithParamInterface<Depth> {};

// Unheld at speed index 6: RDelay 167 × 2.0, no hold delay, then the start with hold bit 0,
// the select parameter 1 and wIndex 6. The fifth transfer ends the image: 160 lines counted,
// 159 reported.
TEST_P(Lv800nScanBufDepth, FillsTheRecordWithAllButTheLastLineCounted) {
    Ready(400, 160, 0xB300, GetParam().size);
    // A line takes 864, 432 or 108 bytes at 8, 4 and 1 bits. With 200 lines of room the record
    // does not limit the 159 reported.
    Record record(864 * GetParam().bits / 8, 200);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.width, 864);
    EXPECT_EQ(record.image.height, 159);
    EXPECT_EQ(record.image.bits, GetParam().bits);
    EXPECT_EQ(record.rows(159), Image(0, 159));
    // Bytes past the record's end must be unchanged, which catches a copy that runs over.
    EXPECT_TRUE(record.guard_intact());
    EXPECT_EQ(queued(), 0u);
    // In the start's value, 4 is the base and 2 the hold bit, so an unheld scan sends 4. The last
    // argument is 6 here and 0 in a held scan.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71), Out(0xBE, 334),
                                    Out(0xBD, 0), In(0x85, 2, 4, 6)));
    EXPECT_EQ(driver().hold, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Lv800nScanBufDepth,
                         ::testing::Values(Depth{"Bits8", 8, 8}, Depth{"Bits4", 4, 4},
                                           Depth{"Bits1", 1, 1}),
                         CaseName<Depth>);

// How the line number, the record's height and the device's stream decide the image (8 bits).
struct Capacity {
    const char* name;
    // Bounds how many lines are counted, whatever the record can take.
    uint32_t line_number;
    // Room in the record on entry; the scan overwrites the field with the lines it delivered.
    int32_t height;
    std::optional<int> bands;  // what the device sends (else the sheet's 400 rows)
    bool marks_end;
    int status;
    int32_t rows;              // reported and copied
    // Transfers taken from the pipe, including those read after the image is full and then
    // dropped.
    size_t reads;
    friend void PrintTo(const Capacity& c, std::ostream* os) { *os << c.name; }
};

class Lv800nScanBufCapacity : public Lv800nScanTest,
                              public ::testing::WithParamInterface<Capacity> {};

TEST_P(Lv800nScanBufCapacity, CopiesWhatTheHeightAllowsAndWaitsForTheEndStatus) {
    const Capacity& c = GetParam();
    sim::Lv800nScanner& device = Ready(400, c.line_number);
    device.shape.blocks = c.bands;
    device.shape.marks_end = c.marks_end;
    Record record(864, c.height);
    // The height field is both input and output, so the expected rows are compared with it only
    // after the call.
    EXPECT_EQ(VQ_ScanBuf(&record.image), c.status);
    EXPECT_EQ(record.image.height, c.rows);
    EXPECT_EQ(record.rows(static_cast<size_t>(c.rows)), Image(0, c.rows));
    EXPECT_TRUE(record.guard_intact());
    // Counting reads shows that a full record does not stop the reader: it goes on to the end
    // status, because data left in the pipe would turn up in the next scan.
    EXPECT_EQ(reads(), c.reads);
}

// Each transfer brings 32 lines. The last line counted is withheld unless the height cuts first: 5
// × 32 - 1 = 159, while 320 lines into a height of 100 give the full 100. Sending 400 rows takes
// 13 transfers, so 13 × 32 - 1 = 415. Without an end status the 319 lines are still delivered, but
// the answer is 4. A height of 0 copies nothing and still drains all five transfers.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv800nScanBufCapacity,
    ::testing::Values(
        // 10016 lines counted, more than the height: the height's lines, the height kept.
        Capacity{"LineNumber10000", 10000, 10000, 313, true, 0, 10000, 313},
        Capacity{"EndInTheFifthTransfer", 10000, 10000, 5, true, 0, 159, 5},
        Capacity{"SmallerThanTheImage", 10000, 100, 10, true, 0, 100, 10},
        // The line number reached before the end status: read on to it, dropping what comes.
        Capacity{"EndAfterTheLineNumber", 320, 400, 12, true, 0, 319, 12},
        Capacity{"NoEndStatus", 320, 400, 400, false, 4, 319, 10 + 255},
        // The device holds the low 16 bits (4464): its 13 transfers end the image.
        Capacity{"LineNumber70000", 70000, 500, std::nullopt, true, 0, 415, 13},
        Capacity{"LineNumber0", 0, 100, std::nullopt, true, 0, 0, 1},
        Capacity{"NoHeight", 10000, 0, 5, true, 0, 0, 5}),
    CaseName<Capacity>);

// A transfer carries two bytes ahead of its lines. In the first case two full transfers give 64
// lines and the third 10 whole ones; the 5 odd bytes are dropped and the last line withheld,
// leaving 73. In the second, 100 bytes make no whole line, so 32 - 1 = 31 remain. In the third
// nothing arrived, and the count stays at 0 instead of going to -1.
TEST_F(Lv800nScanTest, AReadThatFailsEndsTheImageWithTheWholeLinesThatArrived) {
    struct Failure {
        int read;
        sim::FaultAction action;
        uint32_t bytes;
        int32_t rows;
    };
    const Failure cases[] = {
        {3, sim::FaultAction::PartialFail, 2 + 864 * 10 + 5, 64 + 10 - 1},
        {2, sim::FaultAction::Short, 100, 31},
        {1, sim::FaultAction::Fail, 0, 0},
    };
    for (const Failure& c : cases) {
        Ready();
        FailRead(c.read, c.action, c.bytes);
        Record record(864, 400);
        // A broken read still answers OK, so a caller learns of the lost lines only from the
        // height.
        EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
        EXPECT_EQ(record.image.height, c.rows) << c.read;
        EXPECT_EQ(record.rows(static_cast<size_t>(c.rows)), Image(0, c.rows)) << c.read;
        EXPECT_TRUE(record.guard_intact());
        // The failed read leaves the rest of the stream in the pipe; unless it is dropped, the
        // next case would read this one's lines.
        bus.device(0).clear_queue(bus.device(0).pipe_of(0x82));
    }
}

TEST_F(Lv800nScanTest, CalibrationModeKeepsTheFirstBand) {
    Ready(400, 96);
    // Blanking of the first 32 lines is skipped in this mode, so the expected image is the
    // device's lines as sent. The withheld last line still applies: 96 counted, 95 reported.
    driver().calibration_mode = 1;
    Record record(864, 96);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 95);
    EXPECT_EQ(record.rows(95), Image(0, 95, true));
}

TEST_F(Lv800nScanTest, AStreamPastItsTimeIsCutShortAndToldAsAFailure) {
    sim::Lv800nScanner& device = Ready();
    // Three reads bring the simulated clock to 18000 ms, and no fourth is made. Unlike a failed
    // read, running out of time answers an error, yet the 3 × 32 - 1 = 95 lines received are still
    // handed over.
    device.ms_per_read = 6000;
    Record record(864, 400);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(reads(), 3u);
    EXPECT_EQ(record.image.height, 95);
}

// The record is checked before the delays and the start, so a bad one costs no motor movement and
// leaves no stream to drain.
TEST_F(Lv800nScanTest, ARecordWithoutDataAnswers99BeforeAnythingIsStarted) {
    Ready();
    Record record(864, 100);
    record.image.data = nullptr;
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    EXPECT_EQ(VQ_ScanBuf(nullptr), 99);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Lv800nScanTest, AFailedStartAnswers4InScanBufAnd99InScanSelectBuf) {
    Ready(400, 64);
    std::vector<uint8_t> data(864 * 64);
    ScanImage record{864, 64, 8, data.data()};
    // Each armed failure is spent by one request, so it is set anew before every call.
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanBuf(&record), TOLMARIX_DEVICE_ERROR);
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 0), 99);
    // Mode 1 starts with 0x86 instead of 0x85, so that is the request to fail.
    FailNth(0x86, true, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 1), 99);
}

TEST_F(Lv800nScanTest, ScansRefuseWhileTheMotorRunsAndWhileTheScannerIsOff) {
    Ready();
    Record record(864, 100);
    // Set by hand; no motor is turning. The flag alone makes all four entries answer 99.
    g_motorRunning = 1;
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_EQ(VQ_Scan("x.bmp"), 99);
    EXPECT_EQ(VQ_ScanSelect("x.bmp", "y.bmp", 0), 99);
    // Lowered again so that the refusals below come from the scanner being off and not from the
    // motor flag.
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // The switch-off sends requests of its own, which would spoil the final check that the refused
    // scans sent nothing.
    bus.clear_transcript();
    lv800::LV800_EnableLog(driver().base);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_Scan("x.bmp"), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_ScanSelect("x.bmp", "y.bmp", 0), TOLMARIX_SCANNER_OFF);
    // The second and fourth lines read the same, so only the order of the calls ties each line to
    // its entry.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800N_VQ_ScanBuf : make sure that feeder eanbled.\n"
              "VQ_Scan : make sure that feeder eanbled.\n"
              "LV800N_VQ_Scan : make sure that feeder eanbled.\n"
              "VQ_Scan : make sure that feeder eanbled.\n");
    EXPECT_THAT(Sent(), IsEmpty());
}

// A hold already set makes both delays needless. The flag survives this entry, while
// VQ_ScanSelectBuf and VQ_Scan clear it, so repeated calls here keep holding the sheet.
TEST_F(Lv800nScanTest, AHeldScanBufSendsNoDelaysAndKeepsTheHold) {
    Ready(400, 64);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    Record record(864, 64);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71),
                                    In(0x85, 2, 6, 0)));
    EXPECT_EQ(driver().hold, 1);
    EXPECT_EQ(driver().base.select_byte, 6);
    EXPECT_EQ(record.rows(63), Image(0, 63));
}

struct SelectMode {
    const char* name;
    uint32_t mode;
    std::string start;  // empty: nothing started
    // Both sides may be scanned, but one record receives only one of them.
    int side;           // of the sheet the record receives
    friend void PrintTo(const SelectMode& c, std::ostream* os) { *os << c.name; }
};

class Lv800nScanSelectBuf : public Lv800nScanTest,
                            public ::testing::WithParamInterface<SelectMode> {};

// Unheld: the hold set for the scan after RDelay 334 and HDelay 5, wIndex 0, the hold flag
// back at 0 after it.
TEST_P(Lv800nScanSelectBuf, ScansWithTheHoldBitIntoARecordOfTheLineNumber) {
    const SelectMode& c = GetParam();
    Ready(400, 64);
    // Room is sized from the line number, not from the record, with guard bytes behind it to catch
    // a write too far.
    std::vector<uint8_t> data(864 * 64 + kGuardBytes, kGuard);
    // Width, height and bits are deliberately wrong. The scan fills them in and does not take the
    // height as a limit, so the caller must provide room for every line of the set line number.
    ScanImage record{1, 1, 0, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, c.mode), TOLMARIX_OK);
    const std::vector<std::string> before = {In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71),
                                             Out(0xBE, 334), Out(0xBD, 5)};
    std::vector<std::string> expected = before;
    // A mode without a start still sends the LED settings and both delays, and the call answers
    // OK.
    if (!c.start.empty()) expected.push_back(c.start);
    EXPECT_EQ(Sent(), expected);
    // The hold is raised for the scan and lowered again even in the modes that start nothing.
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 0);
    // In those modes nothing is scanned, so there is no image to compare.
    if (c.start.empty()) return;
    EXPECT_EQ(record.width, 864);
    EXPECT_EQ(record.height, 63);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 864 * 63, Image(c.side, 63).begin()));
    EXPECT_TRUE(std::all_of(data.end() - kGuardBytes, data.end(),
                            [](uint8_t b) { return b == kGuard; }));
    EXPECT_EQ(queued(), 0u);
}

// Values add up from 4 as the base, 2 for the hold and 1 for both sides: 6 for a single side, 7
// for both. The reverse pass is told by its request code 0x86, not by its value.
INSTANTIATE_TEST_SUITE_P(Modes, Lv800nScanSelectBuf,
                         ::testing::Values(SelectMode{"Front", 0, In(0x85, 2, 6, 0), 0},
                                           SelectMode{"ReversePass", 1, In(0x86, 2, 6, 0), 1},
                                           SelectMode{"BothSidesKeepsTheFront", 3,
                                                      In(0x85, 2, 7, 0), 0},
                                           SelectMode{"Mode2", 2, "", 0},
                                           SelectMode{"Mode4", 4, "", 0}),
                         CaseName<SelectMode>);

// Compared with the unheld call, both delays are gone and the start's last argument turns from 0
// to 6. VQ_ScanBuf uses the two numbers the other way round.
TEST_F(Lv800nScanTest, AHeldScanSelectBufSendsWIndex6AndClearsTheHold) {
    Ready(400, 64);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    std::vector<uint8_t> data(864 * 64);
    ScanImage record{864, 64, 8, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71),
                                    In(0x85, 2, 6, 6)));
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 6);
    // Starts at 1 so that the 0 read back must have been written by the call.
    uint32_t hold = 1;
    EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 0u);
}

// The reverse side's data arrives in the same stream and is dropped. With 128 lines the front is
// put together from four bands of 32, so a following transfer that overwrote the end of a band
// would show at one of the three seams.
TEST_F(Lv800nScanTest, BothSidesKeepEachFrontBandWholeWhereTheNextTransferLands) {
    Ready(400, 128);
    std::vector<uint8_t> data(864 * 128);
    ScanImage record{864, 128, 8, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.height, 127);
    const std::vector<uint8_t> front = Image(0, 127);
    EXPECT_TRUE(std::equal(front.begin(), front.end(), data.begin()));
}

TEST_F(Lv800nScanTest, TheDelayBeforeAnUnheldBufferScanFailingAnswers99) {
    Ready(400, 64);
    Record record(864, 64);
    // RDelay goes out before HDelay, so this ends the first call early; the second call gets past
    // 0xBE and fails at 0xBD.
    FailNth(0xBE, false, 1);
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_EQ(driver().hold, 1);  // set for the scan that did not happen
    EXPECT_THAT(Starts(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
