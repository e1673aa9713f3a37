// The RK220K's scans as the device sees them: the requests of the buffer scan and the select
// scans, the use-hold bit, the refusals before anything is sent, failures after the start, and
// the scan-end word polled after a front scan.
#include "tests/drivers/rk220k_scan/rk220k_scan_fixture.h"

#include "drivers/rk220k/rk220k_scan.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Join;
using testing::Out;
using testing::Pause;
using testing::Record;
using testing::ResolutionChange;
using testing::Strings;

constexpr uint32_t W = 1728;
constexpr uint32_t kDeviceLines = 346;  // line number 100

// A buffer-scan record: 3 × the line count rows of 1728 bytes.
Record BufferRecord() { return Record(W, 1, 3 * kDeviceLines * W); }
// A select-scan record of 200 lines, room for three rows a line.
Record SelectRecord() { return Record(W, 200, 3 * 200 * W); }

class Rk220kScan : public testing::Rk220kScanTest {};

// Both resolutions run on one opened scanner, so the second case also shows the speed code moving
// from 5 to 8. The expected list covers a single scan, so the transcript has to be empty again
// when the second case begins.
TEST_F(Rk220kScan, BufferScanSendsTheResolutionItsMotorSpeedAndTheStart) {
    struct Case {
        int dpi;
        uint16_t speed;
    };
    OpenScanner();
    for (const Case c : {Case{200, 5}, Case{100, 8}}) {
        SCOPED_TRACE(c.dpi);
        Use(0, c.dpi);
        Record r = BufferRecord();
        EXPECT_EQ(VQ_ScanBuf(&r.image), TOLMARIX_OK);
        // The matcher checks order and completeness: resolution change, 38-byte read, the write
        // carrying the speed code, and the start last. The start value is 0x0000 because neither
        // the use-hold bit nor a select bit is set.
        EXPECT_THAT(Sent(), ElementsAreArray(Join({ResolutionChange(c.dpi),
                                                   {In(0xF0, 38), Out(0xF4, c.speed, 1),
                                                    In(0x85, 2, 0x0000, 0)}})));
        EXPECT_EQ(scanner().motor_speed(), c.speed);
    }
}

// Select starts carry bit 2 and the back adds bit 0, so mode 0 sends 0x0004 and mode 3 sends
// 0x0005. Only the front scan goes on to read the scan-end word with 0x4F.
TEST_F(Rk220kScan, SelectScansStartTheFrontOrTheBackWithTheSelectBit) {
    OpenScanner();
    Use(4);
    Record front = SelectRecord(), back = SelectRecord();
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Join({ResolutionChange(200),
                                               {In(0x85, 2, 0x0004, 0), In(0x4F, 4)}})));
    bus.clear_transcript();
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Join({ResolutionChange(200), {In(0x85, 2, 0x0005, 0)}})));
    // The select scans keep the speed code of the resolution.
    EXPECT_EQ(scanner().motor_speed(), 6);
}

TEST_F(Rk220kScan, TheUseHoldFlagGoesOutAsBitOneOfEveryStart) {
    OpenScanner();
    Use(1);
    // The 7 has to be reduced to 1 before it is placed: shifted into bit 1 as it stands it would
    // give 0x0E and set bits 2 and 3 as well.
    ASSERT_EQ(VQ_SetUseHold(7), TOLMARIX_OK);
    Record buffer = BufferRecord(), front = SelectRecord(), back = SelectRecord();
    ASSERT_EQ(VQ_ScanBuf(&buffer.image), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanSelectBuf16(&front.image, &back.image, 0), TOLMARIX_OK);
    std::vector<uint16_t> starts;
    for (const auto& s : scanner().state.scans) starts.push_back(s.value);
    // Bit 1 is added to each scan's own start value, in call order: 0 | 2, 4 | 2, 5 | 2 and again
    // 4 | 2. The last shows that VQ_ScanSelectBuf16 in mode 0 starts the front just as
    // VQ_ScanSelectBuf does.
    EXPECT_THAT(starts, ElementsAre(0x0002, 0x0006, 0x0007, 0x0006));
    EXPECT_EQ(g_useHold, 1);
}

// These modes start no scan and still answer OK, so OK alone does not tell a caller that an image
// arrived. The front record keeps its height of 200 and its zero bits, and the two calls send one
// resolution change each.
TEST_F(Rk220kScan, OtherSelectModesSendOnlyTheResolution) {
    OpenScanner();
    Use(1);
    for (uint32_t mode : {1u, 2u, 4u, 99u}) {
        SCOPED_TRACE(mode);
        bus.clear_transcript();
        Record front = SelectRecord(), back = SelectRecord();
        EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, mode), TOLMARIX_OK);
        EXPECT_EQ(VQ_ScanSelectBuf16(&front.image, &back.image, mode), TOLMARIX_OK);
        EXPECT_THAT(Sent(), ElementsAreArray(Join({ResolutionChange(200), ResolutionChange(200)})));
        EXPECT_EQ(front.image.height, 200);
        EXPECT_EQ(front.image.bits, 0);
    }
}

// Refusals before anything is sent: the motor first, then the scanner, the colour mode, the
// record.
struct Refusal {
    const char* name;
    bool motor_running;
    bool scanner_on;
    uint8_t colour_mode;
    bool with_data;
    // The answers expected of VQ_ScanBuf, VQ_ScanSelectBuf and VQ_ScanSelectBuf16, in that order.
    // They differ only where the colour mode suits the first two exports but not the third.
    int buffer, select, three_colour;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class Rk220kScanRefusal : public testing::Rk220kScanTest,
                          public ::testing::WithParamInterface<Refusal> {};

TEST_P(Rk220kScanRefusal, AnswersBeforeAnythingIsSent) {
    const Refusal c = GetParam();
    OpenScanner();
    Use(c.colour_mode);
    g_motorRunning = c.motor_running ? 1 : 0;
    g_scannerOn = c.scanner_on ? 1 : 0;
    Record buffer = BufferRecord(), front = SelectRecord(), back = SelectRecord();
    // back.image keeps its data, so in the NoData case even the back scan in mode 3 is refused
    // because of the front record's pointer.
    if (!c.with_data) buffer.image.data = front.image.data = nullptr;
    EXPECT_EQ(VQ_ScanBuf(&buffer.image), c.buffer);
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), c.select);
    EXPECT_EQ(VQ_ScanSelectBuf16(&front.image, &back.image, 3), c.three_colour);
    EXPECT_THAT(Sent(), ElementsAre());
    EXPECT_EQ(front.image.height, 200);
}

// Rows with two things wrong pin the order of the checks. With the motor running and the scanner
// off the answer is 15, not 6, so the motor comes first. In colour mode 0 without data
// VQ_ScanSelectBuf16 answers 8, not 11, so the mode comes before the record; the other two exports
// accept that mode, reach the missing data and answer 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rk220kScanRefusal,
    ::testing::Values(Refusal{"MotorAndScannerOff", true, false, 1, true, 15, 15, 15},
                      Refusal{"ScannerOff", false, false, 1, true, 6, 6, 6},
                      Refusal{"ModeSeven", false, true, 7, true, 8, 8, 8},
                      Refusal{"Mode255", false, true, 255, true, 8, 8, 8},
                      Refusal{"ThreeColourInModeZero", false, true, 0, false, 11, 11, 8},
                      Refusal{"ThreeColourInModeFour", false, true, 4, false, 11, 11, 8},
                      Refusal{"NoData", false, true, 2, false, 11, 11, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk220kScan, NullRecordsAreRefusedToo) {
    OpenScanner();
    Use(1);
    EXPECT_EQ(VQ_ScanBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 0), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf16(nullptr, nullptr, 3), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(Sent(), ElementsAre());
}

// A scan that fails after its start reports no lines: the bytes in the records are not an
// image.
enum class Failure { Start, NoMarker, SecondChunk };

class Rk220kScanFailure : public testing::Rk220kScanTest,
                          public ::testing::WithParamInterface<Failure> {
protected:
    // The kinds break the scan at different points: the start request itself fails, the data comes
    // without its marker, or the first read succeeds and the second fails, when part of the data
    // has already been transferred.
    void Arrange() {
        switch (GetParam()) {
            case Failure::Start: FailRequest(0x85, true); break;
            case Failure::NoMarker: scanner().shape.marker.clear(); break;
            case Failure::SecondChunk: {
                sim::Fault f;
                f.match.op = sim::Op::Read;
                f.nth = 2;
                bus.inject(f);
                break;
            }
        }
    }
};

TEST_P(Rk220kScanFailure, BufferScanAnswersFourWithNoLines) {
    OpenScanner();
    Use(0);
    Arrange();
    Record r = BufferRecord();
    EXPECT_EQ(VQ_ScanBuf(&r.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(r.image.height, 0);
    EXPECT_TRUE(r.guard_intact());
}

// Mode 0 scans only the front, yet both heights must drop from 200 to 0, so that the back record
// is not taken for an image either. After such a failure the scan-end word is not read at all.
TEST_P(Rk220kScanFailure, SelectScansAnswerFourWithNoLinesInEitherRecord) {
    OpenScanner();
    Use(1);
    for (int three_colour = 0; three_colour < 2; ++three_colour) {
        SCOPED_TRACE(three_colour);
        Arrange();
        Record front = SelectRecord(), back = SelectRecord();
        const int result = three_colour ? VQ_ScanSelectBuf16(&front.image, &back.image, 0)
                                        : VQ_ScanSelectBuf(&front.image, &back.image, 0);
        EXPECT_EQ(result, TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(front.image.height, 0);
        EXPECT_EQ(back.image.height, 0);
        EXPECT_THAT(Sent(), ::testing::Not(::testing::Contains(In(0x4F, 4))));
        bus.clear_transcript();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Rk220kScanFailure,
                         ::testing::Values(Failure::Start, Failure::NoMarker,
                                           Failure::SecondChunk));

// The scan-end word after a front select scan, one word a read: what the scan answers and how
// often it waited.
struct ScanEndCase {
    const char* name;
    std::vector<uint32_t> words;
    int result;
    int pauses;
};

void PrintTo(const ScanEndCase& c, std::ostream* os) { *os << c.name; }

constexpr uint32_t kRunning = sim::kRk220kScanRunning;
constexpr uint32_t kJam = sim::kRk220kScanJam;
constexpr uint32_t kFault12 = sim::kRk220kScanFault12;
constexpr uint32_t kFault29 = sim::kRk220kScanFault29;

class Rk220kScanEnd : public testing::Rk220kScanTest,
                      public ::testing::WithParamInterface<ScanEndCase> {};

// The first 0x4F read follows the image. If it says running, a loop reads again and pauses 10 ms
// after each word that still says running. The words running, running, running, 0 therefore give
// four reads and two pauses: the first read has no pause after it, and neither has the last. A
// single word that settles the matter gives one read and no loop.
TEST_P(Rk220kScanEnd, AnswersByTheWordsTheDeviceReports) {
    const ScanEndCase& c = GetParam();
    OpenScanner();
    Use(5);
    scanner().scan_end_words.assign(c.words.begin(), c.words.end());
    Record front = SelectRecord();
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, nullptr, 0), c.result);
    Strings polls;
    for (int i = 0; i < c.pauses; ++i) polls = Join({polls, {In(0x4F, 4), Pause(10)}});
    const Strings start = {In(0x85, 2, 0x0004, 0), In(0x4F, 4)};
    EXPECT_THAT(Seen(), ElementsAreArray(Join({ResolutionChange(200), start, polls,
                                               c.words.size() > 1 ? Strings{In(0x4F, 4)}
                                                                  : Strings{}})));
    EXPECT_EQ(front.image.height, 36);  // the image is in whatever the word says
}

// The word 0x8FFFEFFF has all bits set except 12, 28, 29 and 30 and still counts as a clean end. A
// jam or fault bit outranks the running bit: fault 29 together with running answers 12 at the
// first read, without waiting for the scan to stop.
INSTANTIATE_TEST_SUITE_P(
    Words, Rk220kScanEnd,
    ::testing::Values(ScanEndCase{"Done", {0}, 0, 0},
                      ScanEndCase{"OtherBitsDoNotCount", {0x8FFFEFFF}, 0, 0},
                      ScanEndCase{"Jam", {kJam}, 12, 0},
                      ScanEndCase{"Fault12", {kFault12}, 12, 0},
                      ScanEndCase{"Fault29", {kFault29 | kRunning}, 12, 0},
                      ScanEndCase{"RunsThenEnds", {kRunning, kRunning, kRunning, 0}, 0, 2},
                      ScanEndCase{"EndsWithFault29", {kRunning, kRunning, kFault29}, 12, 1},
                      ScanEndCase{"JamWhileRunning", {kRunning, kRunning, kRunning | kJam}, 12, 1},
                      ScanEndCase{"Fault12WhileRunning", {kRunning, kFault12 | kRunning}, 12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The wait is measured on the bus's own clock. Giving up answers with the device error, not with
// the 12 of a reported jam or fault. The upper bound leaves 100 ms, as much as ten pauses, on top
// of the timeout.
TEST_F(Rk220kScan, AScanThatNeverEndsIsGivenUpAfterTenSeconds) {
    OpenScanner();
    Use(5);
    scanner().state.scan_status = kRunning;
    Record front = SelectRecord();
    const uint32_t before = bus.now_ms();
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, nullptr, 0), TOLMARIX_DEVICE_ERROR);
    const uint32_t waited = bus.now_ms() - before;
    EXPECT_GE(waited, rk220k::kScanEndTimeoutMs);
    EXPECT_LT(waited, rk220k::kScanEndTimeoutMs + 100);
}

TEST_F(Rk220kScan, AFailedScanEndReadAnswersFour) {
    OpenScanner();
    Use(5);
    for (int nth : {1, 2}) {
        SCOPED_TRACE(nth);
        // The running word is what makes a second read happen, so the two passes fail the read
        // after the image and the read inside the polling loop. The words are loaded again so that
        // nothing left from the first pass matters.
        scanner().scan_end_words = {kRunning, 0};
        FailNth(0x4F, true, nth);
        Record front = SelectRecord();
        EXPECT_EQ(VQ_ScanSelectBuf(&front.image, nullptr, 0), TOLMARIX_DEVICE_ERROR);
    }
}

// The same jam word makes a front scan answer 12, so OK here shows that the back scan's result
// does not depend on it.
TEST_F(Rk220kScan, TheBackScanDoesNotLookAtTheScanEndWord) {
    OpenScanner();
    Use(5);
    scanner().state.scan_status = kJam;
    Record front = SelectRecord();
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, nullptr, 3), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ::testing::Not(::testing::Contains(In(0x4F, 4))));
}

}  // namespace
}  // namespace tolmarix
