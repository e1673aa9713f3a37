// The LV800 family's scans into a caller's record, a row per model: the requests and start a
// scan sends, the image the record receives (the LV800N's first band blank, its last counted
// line dropped), how the line number, the record and the device's stream bound the read, and the
// status each model answers for a record it cannot use, a failed start or a stream past its
// time; beside them each model's own held scans and select modes.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800_family/lv800_family_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

class ScanTest : public Lv800FamilyTest {
protected:
    // The model switched on, scanning a patterned sheet of `rows` rows at this line number (the
    // LV800N's tests also set the pixel data size).
    sim::Lv800Scanner& Ready(int rows = 400, uint32_t lines = 10000, uint32_t size = 8) {
        sim::Lv800Scanner& device = OpenLv800(model().word);
        device.sheet = PatternSheet(rows, sim::kLv800LinePixels);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        if (&model() == &kLv800nModel) {
            EXPECT_EQ(VQ_SetPixelDataSize(size), TOLMARIX_OK);
        }
        bus.clear_transcript();
        return device;
    }
    // The first `rows` lines of the image the model's reader builds of a side: the device's
    // lines, on the LV800N the first 32 blank but for the last two bytes of line 32 (unless the
    // first band is kept).
    std::vector<uint8_t> Image(int side, int rows, bool first_band_kept = false) const {
        std::vector<uint8_t> out = DeviceLines(side, rows);
        if (&model() != &kLv800nModel || first_band_kept || rows == 0) return out;
        const size_t band = out.size() / static_cast<size_t>(rows) * 32;
        const size_t blank = std::min(out.size(), band - 2);
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(blank), 0);
        return out;
    }
    lv800n::Lv800nState& lv800n_driver() { return lv800n::g_lv800n; }
};

template <class Case>
using ScanCase = FamilyRows<ScanTest, Case>;

// ---- a whole image at each depth -----------------------------------------------------------

// LV800: the LED and speed go out again, the hold delay is cleared, then the unheld start.
// LV800N, unheld at speed index 6: RDelay 167 × 2.0, no hold delay, then the start with hold
// bit 0, the select parameter 1 and wIndex 6; the fifth transfer ends the image: 160 lines
// counted, 159 reported.
struct DepthCase {
    const FamilyModel* model;
    const char* name;
    Depth depth;
    uint32_t lines;
    bool width_in_bytes;  // the record's width is 864 pixels' bytes at the depth
    int32_t record_height, height;
    Strings sent;
};

using ScanBufDepth = ScanCase<DepthCase>;

TEST_P(ScanBufDepth, FillsTheRecordWithTheFrontLinesAtTheDepth) {
    const DepthCase& c = GetParam();
    Ready(400, c.lines, c.depth.size);
    ASSERT_EQ(VQ_SetPixelDataSize(c.depth.size), TOLMARIX_OK);
    bus.clear_transcript();
    Record record(c.width_in_bytes ? 864 * c.depth.bits / 8 : 864, c.record_height);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.width, 864);
    EXPECT_EQ(record.image.height, c.height);
    EXPECT_EQ(record.image.bits, c.depth.bits);
    EXPECT_EQ(record.rows(static_cast<size_t>(c.height)), Image(0, c.height));
    EXPECT_TRUE(record.guard_intact());
    EXPECT_EQ(queued(), 0u);
    EXPECT_THAT(Sent(), ::testing::ElementsAreArray(c.sent));
    if (&model() == &kLv800nModel) {
        EXPECT_EQ(lv800n_driver().hold, 0);
    }
}

const Strings kLv800ScanBufSent = {In(0x52, 16),         Out(0x65, 9, 0xFF01), Out(0x71),
                                   In(0x52, 16),         Out(0x65, 9, 0xFF01),
                                   Out(0xB5, 350, 100),  Out(0xBD, 0),         In(0x85, 2, 0, 0)};
const Strings kLv800nScanBufSent = {In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71),
                                    Out(0xBE, 334), Out(0xBD, 0),       In(0x85, 2, 4, 6)};

DepthCase Lv800Depth(const char* name, Depth d) {
    return {&kLv800Model, name, d, 96, false, 96, 96, kLv800ScanBufSent};
}
DepthCase Lv800nDepth(const char* name, Depth d) {
    return {&kLv800nModel, name, d, 160, true, 200, 159, kLv800nScanBufSent};
}

INSTANTIATE_TEST_SUITE_P(
    Depths, ScanBufDepth,
    ::testing::Values(Lv800Depth("Bits8", {"Bits8", 8, 8}), Lv800Depth("Bits4", {"Bits4", 4, 4}),
                      Lv800Depth("Bits1", {"Bits1", 1, 1}), Lv800nDepth("Bits8", {"Bits8", 8, 8}),
                      Lv800nDepth("Bits4", {"Bits4", 4, 4}), Lv800nDepth("Bits1", {"Bits1", 1, 1})),
    RowName<DepthCase>);

// ---- what bounds the read (8 bits) ---------------------------------------------------------

struct Capacity {
    const FamilyModel* model;
    const char* name;
    uint32_t line_number;
    int32_t height;            // of a record 864 wide
    std::optional<int> bands;  // what the device sends (else the sheet's 400 rows)
    bool marks_end;
    int status;
    int32_t rows;              // reported and placed
    size_t reads;              // pipe reads (the LV800's: two pieces per transfer)
};

using ScanBufCapacity = ScanCase<Capacity>;

TEST_P(ScanBufCapacity, PlacesWhatFitsAndWaitsForTheEndStatus) {
    const Capacity& c = GetParam();
    sim::Lv800Scanner& device = Ready(400, c.line_number);
    device.shape.blocks = c.bands;
    device.shape.marks_end = c.marks_end;
    Record record(864, c.height);
    EXPECT_EQ(VQ_ScanBuf(&record.image), c.status);
    EXPECT_EQ(record.image.height, c.rows);
    EXPECT_EQ(record.rows(static_cast<size_t>(c.rows)), Image(0, c.rows));
    EXPECT_TRUE(record.guard_intact());
    EXPECT_EQ(reads(), c.reads);
}

constexpr const FamilyModel* kLv800Row = &kLv800Model;
constexpr const FamilyModel* kLv800nRow = &kLv800nModel;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanBufCapacity,
    ::testing::Values(
        // LV800: line number 10000 rounds up to 10016, which 313 bands fill.
        Capacity{kLv800Row, "LineNumberRoundedUp", 10000, 10016, 313, true, 0, 10016, 626},
        Capacity{kLv800Row, "EndInTheFifthTransfer", 10000, 10016, 5, true, 0, 160, 10},
        // Three whole bands, 4 lines of the fourth, then the rest read up to the end status.
        Capacity{kLv800Row, "SmallerThanTheImage", 10000, 100, 10, true, 0, 100, 20},
        // Below one transfer: the first transfer's first lines, then read to the end.
        Capacity{kLv800Row, "BelowOneTransfer", 10000, 20, 10, true, 0, 20, 20},
        // No end status: 255 transfers after the record is full, then the overrun is told.
        Capacity{kLv800Row, "NoEndStatus", 10000, 100, 300, false, 99, 100, 2 * (3 + 255)},
        Capacity{kLv800Row, "NoEndStatusBelowOneTransfer", 10000, 20, 300, false, 99, 20,
                 2 * 255},
        // LV800N: 10016 lines counted, more than the height: the height's lines, the height
        // kept.
        Capacity{kLv800nRow, "LineNumber10000", 10000, 10000, 313, true, 0, 10000, 313},
        Capacity{kLv800nRow, "EndInTheFifthTransfer", 10000, 10000, 5, true, 0, 159, 5},
        Capacity{kLv800nRow, "SmallerThanTheImage", 10000, 100, 10, true, 0, 100, 10},
        // The line number reached before the end status: read on to it, dropping what comes.
        Capacity{kLv800nRow, "EndAfterTheLineNumber", 320, 400, 12, true, 0, 319, 12},
        Capacity{kLv800nRow, "NoEndStatus", 320, 400, 400, false, 4, 319, 10 + 255},
        // The device holds the low 16 bits (4464): its 13 transfers end the image.
        Capacity{kLv800nRow, "LineNumber70000", 70000, 500, std::nullopt, true, 0, 415, 13},
        Capacity{kLv800nRow, "LineNumber0", 0, 100, std::nullopt, true, 0, 0, 1},
        Capacity{kLv800nRow, "NoHeight", 10000, 0, 5, true, 0, 0, 5}),
    RowName<Capacity>);

// ---- a read that fails ends the image with the (whole) lines that arrived -------------------

struct ReadFailure {
    const FamilyModel* model;
    const char* name;
    int read;
    sim::FaultAction action;
    uint32_t bytes;
    int32_t rows;
};

using ScanBufReadFailure = ScanCase<ReadFailure>;

TEST_P(ScanBufReadFailure, EndsTheImageWithTheLinesThatArrived) {
    const ReadFailure& c = GetParam();
    Ready();
    FailRead(c.read, c.action, c.bytes);
    Record record(864, 400);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, c.rows);
    EXPECT_EQ(record.rows(static_cast<size_t>(c.rows)), Image(0, c.rows));
    EXPECT_TRUE(record.guard_intact());
    if (&model() == &kLv800Model) {
        // The rest of the record is cleared.
        const auto after = record.bytes.begin() + c.rows * 864;
        EXPECT_TRUE(std::all_of(after, after + 864 * (400 - c.rows),
                                [](uint8_t b) { return b == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ScanBufReadFailure,
    ::testing::Values(
        // LV800: pipe reads are pieces of 16384 bytes, two to a transfer of 27650.
        ReadFailure{kLv800Row, "SecondTransfer", 3, sim::FaultAction::PartialFail, 864 * 10 + 5,
                    32 + 10},
        ReadFailure{kLv800Row, "FirstTransfersSecondPiece", 2, sim::FaultAction::Fail, 0, 18},
        ReadFailure{kLv800Row, "FirstRead", 1, sim::FaultAction::Fail, 0, 0},
        ReadFailure{kLv800nRow, "ThirdTransfer", 3, sim::FaultAction::PartialFail,
                    2 + 864 * 10 + 5, 64 + 10 - 1},
        ReadFailure{kLv800nRow, "SecondTransferShort", 2, sim::FaultAction::Short, 100, 31},
        ReadFailure{kLv800nRow, "FirstRead", 1, sim::FaultAction::Fail, 0, 0}),
    RowName<ReadFailure>);

// ---- the answers of each model --------------------------------------------------------------

struct Answers {
    const FamilyModel* model;
    const char* name;
    int no_data;             // a record without data, or none
    int select_start_front;  // VQ_ScanSelectBuf whose front start fails
    int select_start_back;   // ... whose reverse start fails
    int overtime;            // a stream past its time
    size_t overtime_reads;
    int32_t overtime_rows;
};

using ScanAnswers = ScanCase<Answers>;

TEST_P(ScanAnswers, ARecordWithoutDataIsRefusedBeforeAnythingIsStarted) {
    Ready(400, 64);
    Record record(864, 100);
    record.image.data = nullptr;
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), GetParam().no_data);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 3), GetParam().no_data);
    if (&model() == &kLv800Model) {
        EXPECT_THAT(Sent(), IsEmpty());  // the LV800 tests the record before its settings
    }
    EXPECT_EQ(VQ_ScanBuf(&record.image), GetParam().no_data);
    EXPECT_EQ(VQ_ScanBuf(nullptr), GetParam().no_data);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
}

TEST_P(ScanAnswers, AFailedStartAnswers4InScanBufAndTheModelsStatusInScanSelectBuf) {
    Ready(400, 64);
    std::vector<uint8_t> data(864 * 64);
    ScanImage record{864, 64, 8, data.data()};
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanBuf(&record), TOLMARIX_DEVICE_ERROR);
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 0), GetParam().select_start_front);
    FailNth(0x86, true, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 1), GetParam().select_start_back);
}

TEST_P(ScanAnswers, AStreamPastItsTimeIsCutShortAndToldAsAFailure) {
    sim::Lv800Scanner& device = Ready();
    device.ms_per_read = 6000;  // the LV800's two pieces a transfer: 12 s for the first
    Record record(864, 400);
    EXPECT_EQ(VQ_ScanBuf(&record.image), GetParam().overtime);
    EXPECT_EQ(reads(), GetParam().overtime_reads);
    EXPECT_EQ(record.image.height, GetParam().overtime_rows);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ScanAnswers,
    ::testing::Values(Answers{kLv800Row, "Lv800", TOLMARIX_NO_IMAGE_DATA, TOLMARIX_DEVICE_ERROR,
                              TOLMARIX_FAILURE, TOLMARIX_FAILURE, 2, 32},
                      Answers{kLv800nRow, "Lv800n", TOLMARIX_FAILURE, TOLMARIX_FAILURE,
                              TOLMARIX_FAILURE, TOLMARIX_DEVICE_ERROR, 3, 95}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the LV800's own -------------------------------------------------------------------------

class Lv800Scan : public ScanTest {
protected:
    void SetUp() override { Use(kLv800Model); }
};

TEST_F(Lv800Scan, ARecordWithoutCapacityIsRefusedBeforeTheScanStarts) {
    Ready();
    uint8_t byte = 0;
    for (const auto& [w, h] : {std::pair{0, 100}, {864, -1}, {-864, -1}, {0x10000, 0x10000}}) {
        ScanImage image{w, h, 8, &byte};
        EXPECT_EQ(VQ_ScanBuf(&image), TOLMARIX_OUT_OF_RANGE) << w << " x " << h;
    }
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Lv800Scan, ScansRefuseWhileTheMotorRuns) {
    Ready();
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    Record record(864, 100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_Scan("x.bmp"), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Lv800Scan, AHeldScanSendsNoHoldDelayAndMarksAnHvTimeSentBefore) {
    Ready();
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(lv800::LV800_SetHVTime(5, 6, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "HVTime[5][6]\n");
    bus.clear_transcript();
    Record record(864, 100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    // Start parameter 1 (bit 2) once, the hold in bit 1 both times.
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 6, 0), In(0x85, 2, 2, 0)));
    for (const auto& r : bus.requests()) EXPECT_NE(r.request, 0xBD);
    EXPECT_EQ(g_useHold, 1);
}

struct Lv800SelectMode {
    const char* name;
    uint32_t mode;
    Strings starts;
    friend void PrintTo(const Lv800SelectMode& c, std::ostream* os) { *os << c.name; }
};

class Lv800ScanSelectBuf : public Lv800Scan,
                           public ::testing::WithParamInterface<Lv800SelectMode> {};

TEST_P(Lv800ScanSelectBuf, ReadsTheFrontSideIntoARecordOfTheLineNumber) {
    Ready(400, 64);
    Record record(1, 1);
    record.bytes.assign(864 * 64 + kGuardBytes, kGuard);
    record.image = {1, 1, 0, record.bytes.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, GetParam().mode), TOLMARIX_OK);
    EXPECT_EQ(Starts(), GetParam().starts);
    if (GetParam().starts.empty()) {
        EXPECT_THAT(Sent(), IsEmpty());
        return;
    }
    EXPECT_EQ(record.image.width, 864);
    EXPECT_EQ(record.image.height, 64);
    EXPECT_EQ(record.rows(64), DeviceLines(0, 64));
    EXPECT_TRUE(record.guard_intact());
    EXPECT_EQ(queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, Lv800ScanSelectBuf,
                         ::testing::Values(Lv800SelectMode{"Front", 0, {In(0x85, 2, 4, 0)}},
                                           Lv800SelectMode{"ReversePass", 1, {In(0x86, 2, 4, 0)}},
                                           Lv800SelectMode{"BothSidesKeepsTheFront", 3,
                                                           {In(0x85, 2, 5, 0)}},
                                           Lv800SelectMode{"Mode2", 2, {}},
                                           Lv800SelectMode{"Mode4", 4, {}}),
                         CaseName<Lv800SelectMode>);

TEST_F(Lv800Scan, ATwoSidedScanLeavesNoBackLinesInTheRecordAfterTheFront) {
    Ready(64, 160);  // the sheet gives two transfers; the record holds five bands
    std::vector<uint8_t> data(864 * 160, kGuard);
    ScanImage record{864, 160, 8, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.height, 64);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 864 * 64, DeviceLines(0, 64).begin()));
    EXPECT_TRUE(std::all_of(data.begin() + 864 * 64, data.end(), [](uint8_t b) { return b == 0; }));
}

// ---- the LV800N's own ------------------------------------------------------------------------

class Lv800nScan : public ScanTest {
protected:
    void SetUp() override { Use(kLv800nModel); }
    lv800n::Lv800nState& driver() { return lv800n::g_lv800n; }
};

TEST_F(Lv800nScan, CalibrationModeKeepsTheFirstBand) {
    Ready(400, 96);
    driver().calibration_mode = 1;
    Record record(864, 96);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.height, 95);
    EXPECT_EQ(record.rows(95), Image(0, 95, true));
}

TEST_F(Lv800nScan, ScansRefuseWhileTheMotorRunsAndWhileTheScannerIsOff) {
    Ready();
    Record record(864, 100);
    g_motorRunning = 1;
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_EQ(VQ_Scan("x.bmp"), 99);
    EXPECT_EQ(VQ_ScanSelect("x.bmp", "y.bmp", 0), 99);
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    lv800::LV800_EnableLog(driver().base);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_Scan("x.bmp"), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_ScanSelect("x.bmp", "y.bmp", 0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800N_VQ_ScanBuf : make sure that feeder eanbled.\n"
              "VQ_Scan : make sure that feeder eanbled.\n"
              "LV800N_VQ_Scan : make sure that feeder eanbled.\n"
              "VQ_Scan : make sure that feeder eanbled.\n");
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Lv800nScan, AHeldScanBufSendsNoDelaysAndKeepsTheHold) {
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

struct Lv800nSelectMode {
    const char* name;
    uint32_t mode;
    std::string start;  // empty: nothing started
    int side;           // of the sheet the record receives
    friend void PrintTo(const Lv800nSelectMode& c, std::ostream* os) { *os << c.name; }
};

class Lv800nScanSelectBuf : public Lv800nScan,
                            public ::testing::WithParamInterface<Lv800nSelectMode> {};

// Unheld: the hold set for the scan after RDelay 334 and HDelay 5, wIndex 0, the hold flag
// back at 0 after it.
TEST_P(Lv800nScanSelectBuf, ScansWithTheHoldBitIntoARecordOfTheLineNumber) {
    const Lv800nSelectMode& c = GetParam();
    Ready(400, 64);
    std::vector<uint8_t> data(864 * 64 + kGuardBytes, kGuard);
    ScanImage record{1, 1, 0, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, c.mode), TOLMARIX_OK);
    Strings expected = {In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71), Out(0xBE, 334),
                        Out(0xBD, 5)};
    if (!c.start.empty()) expected.push_back(c.start);
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 0);
    if (c.start.empty()) return;
    EXPECT_EQ(record.width, 864);
    EXPECT_EQ(record.height, 63);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 864 * 63, Image(c.side, 63).begin()));
    EXPECT_TRUE(std::all_of(data.end() - kGuardBytes, data.end(),
                            [](uint8_t b) { return b == kGuard; }));
    EXPECT_EQ(queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, Lv800nScanSelectBuf,
                         ::testing::Values(Lv800nSelectMode{"Front", 0, In(0x85, 2, 6, 0), 0},
                                           Lv800nSelectMode{"ReversePass", 1, In(0x86, 2, 6, 0), 1},
                                           Lv800nSelectMode{"BothSidesKeepsTheFront", 3,
                                                            In(0x85, 2, 7, 0), 0},
                                           Lv800nSelectMode{"Mode2", 2, "", 0},
                                           Lv800nSelectMode{"Mode4", 4, "", 0}),
                         CaseName<Lv800nSelectMode>);

TEST_F(Lv800nScan, AHeldScanSelectBufSendsWIndex6AndClearsTheHold) {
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
    uint32_t hold = 1;
    EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 0u);
}

TEST_F(Lv800nScan, BothSidesKeepEachFrontBandWholeWhereTheNextTransferLands) {
    Ready(400, 128);
    std::vector<uint8_t> data(864 * 128);
    ScanImage record{864, 128, 8, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.height, 127);
    const std::vector<uint8_t> front = Image(0, 127);
    EXPECT_TRUE(std::equal(front.begin(), front.end(), data.begin()));
}

TEST_F(Lv800nScan, TheDelayBeforeAnUnheldBufferScanFailingAnswers99) {
    Ready(400, 64);
    Record record(864, 64);
    FailNth(0xBE, false, 1);
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_EQ(driver().hold, 1);  // set for the scan that did not happen
    EXPECT_THAT(Starts(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
