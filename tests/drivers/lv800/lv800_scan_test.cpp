// The LV800's scans into a caller's record: the start it sends, the image the record receives,
// how the record's capacity bounds the read, and what ends a stream.
#include <cstdio>
#include <vector>

#include "drivers/lv800/lv800_settings.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lv800ScanTest : public Lv800Test {
protected:
    // An LV800 on 0xB702 switched on, scanning a patterned sheet of `rows` rows.
    sim::Lv800Scanner& Ready(int rows = 400, uint32_t lines = 10000) {
        sim::Lv800Scanner& device = OpenLv800(0xB702);
        device.sheet = PatternSheet(rows, sim::kLv800LinePixels);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        bus.clear_transcript();
        return device;
    }
};

class Lv800ScanBufDepth : public Lv800ScanTest, public ::testing::WithParamInterface<Depth> {};

TEST_P(Lv800ScanBufDepth, FillsTheRecordWithTheFrontLinesAtTheDepth) {
    Ready(400, 96);
    ASSERT_EQ(VQ_SetPixelDataSize(GetParam().size), TOLMARIX_OK);
    bus.clear_transcript();
    Record record(864, 96);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
    EXPECT_EQ(record.image.width, 864);
    EXPECT_EQ(record.image.height, 96);
    EXPECT_EQ(record.image.bits, GetParam().bits);
    EXPECT_EQ(record.rows(96), DeviceLines(0, 96));
    EXPECT_TRUE(record.guard_intact());
    EXPECT_EQ(queued(), 0u);
    // The LED and speed go out again, the hold delay is cleared, then the unheld start.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01), Out(0x71), In(0x52, 16),
                                    Out(0x65, 9, 0xFF01), Out(0xB5, 350, 100), Out(0xBD, 0),
                                    In(0x85, 2, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(Depths, Lv800ScanBufDepth,
                         ::testing::Values(Depth{"Bits8", 8, 8}, Depth{"Bits4", 4, 4},
                                           Depth{"Bits1", 1, 1}),
                         CaseName<Depth>);

// How the record's capacity and the device's stream decide what is placed (8 bits).
struct Capacity {
    const char* name;
    int32_t height;              // of a record 864 wide
    std::optional<int> bands;    // what the device sends (else the sheet's 400 rows)
    bool marks_end;
    int status;
    int32_t lines;               // reported and placed
    size_t reads;                // pipe reads: two pieces per transfer
    friend void PrintTo(const Capacity& c, std::ostream* os) { *os << c.name; }
};

class Lv800ScanBufCapacity : public Lv800ScanTest,
                             public ::testing::WithParamInterface<Capacity> {};

TEST_P(Lv800ScanBufCapacity, PlacesWhatFitsAndWaitsForTheEndStatus) {
    const Capacity& c = GetParam();
    sim::Lv800Scanner& device = Ready();
    device.shape.blocks = c.bands;
    device.shape.marks_end = c.marks_end;
    Record record(864, c.height);
    EXPECT_EQ(VQ_ScanBuf(&record.image), c.status);
    EXPECT_EQ(record.image.height, c.lines);
    EXPECT_EQ(record.rows(static_cast<size_t>(c.lines)), DeviceLines(0, c.lines));
    EXPECT_TRUE(record.guard_intact());
    EXPECT_EQ(reads(), c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lv800ScanBufCapacity,
    ::testing::Values(
        // Line number 10000 rounds up to 10016, which 313 bands fill.
        Capacity{"LineNumberRoundedUp", 10016, 313, true, 0, 10016, 626},
        Capacity{"EndInTheFifthTransfer", 10016, 5, true, 0, 160, 10},
        // Three whole bands, 4 lines of the fourth, then the rest read up to the end status.
        Capacity{"SmallerThanTheImage", 100, 10, true, 0, 100, 20},
        // Below one transfer: the first transfer's first lines, then read to the end.
        Capacity{"BelowOneTransfer", 20, 10, true, 0, 20, 20},
        // No end status: 255 transfers after the record is full, then the overrun is told.
        Capacity{"NoEndStatus", 100, 300, false, 99, 100, 2 * (3 + 255)},
        Capacity{"NoEndStatusBelowOneTransfer", 20, 300, false, 99, 20, 2 * 255}),
    CaseName<Capacity>);

TEST_F(Lv800ScanTest, AReadThatFailsEndsTheImageWithTheLinesThatArrived) {
    // Pipe reads are pieces of 16384 bytes, two to a transfer of 27650.
    struct Failure {
        int read;
        sim::FaultAction action;
        uint32_t bytes;
        int32_t lines;
    };
    const Failure cases[] = {
        {3, sim::FaultAction::PartialFail, 864 * 10 + 5, 32 + 10},  // the second transfer
        {2, sim::FaultAction::Fail, 0, 18},  // the first transfer's second piece
        {1, sim::FaultAction::Fail, 0, 0},
    };
    for (const Failure& c : cases) {
        Ready();
        FailRead(c.read, c.action, c.bytes);
        Record record(864, 400);
        EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
        EXPECT_EQ(record.image.height, c.lines) << c.read;
        EXPECT_EQ(record.rows(static_cast<size_t>(c.lines)), DeviceLines(0, c.lines));
        const auto after = record.bytes.begin() + c.lines * 864;
        EXPECT_TRUE(std::all_of(after, after + 864 * (400 - c.lines),
                                [](uint8_t b) { return b == 0; }));
        bus.device(0).clear_queue(bus.device(0).pipe_of(0x82));
    }
}

TEST_F(Lv800ScanTest, ARecordWithoutDataOrCapacityIsRefusedBeforeTheScanStarts) {
    Ready();
    Record empty(864, 100);
    empty.image.data = nullptr;
    EXPECT_EQ(VQ_ScanBuf(&empty.image), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanBuf(nullptr), TOLMARIX_NO_IMAGE_DATA);
    uint8_t byte = 0;
    for (const auto& [w, h] : {std::pair{0, 100}, {864, -1}, {-864, -1}, {0x10000, 0x10000}}) {
        ScanImage image{w, h, 8, &byte};
        EXPECT_EQ(VQ_ScanBuf(&image), TOLMARIX_OUT_OF_RANGE) << w << " x " << h;
    }
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Lv800ScanTest, AFailedStartAnswers4) {
    Ready();
    FailNth(0x85, true, 1);
    Record record(864, 100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Lv800ScanTest, ScansRefuseWhileTheMotorRuns) {
    Ready();
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    Record record(864, 100);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_Scan("x.bmp"), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Lv800ScanTest, AHeldScanSendsNoHoldDelayAndMarksAnHvTimeSentBefore) {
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

TEST_F(Lv800ScanTest, AStreamPastItsTimeIsCutShortAndToldAsAFailure) {
    sim::Lv800Scanner& device = Ready();
    device.ms_per_read = 6000;  // two pieces a transfer: 12 s for the first
    Record record(864, 400);
    EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_FAILURE);
    EXPECT_EQ(reads(), 2u);
    EXPECT_EQ(record.image.height, 32);
}

struct SelectMode {
    const char* name;
    uint32_t mode;
    std::vector<std::string> starts;
    friend void PrintTo(const SelectMode& c, std::ostream* os) { *os << c.name; }
};

class Lv800ScanSelectBuf : public Lv800ScanTest,
                           public ::testing::WithParamInterface<SelectMode> {};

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
                         ::testing::Values(SelectMode{"Front", 0, {In(0x85, 2, 4, 0)}},
                                           SelectMode{"ReversePass", 1, {In(0x86, 2, 4, 0)}},
                                           SelectMode{"BothSidesKeepsTheFront", 3,
                                                      {In(0x85, 2, 5, 0)}},
                                           SelectMode{"Mode2", 2, {}},
                                           SelectMode{"Mode4", 4, {}}),
                         CaseName<SelectMode>);

TEST_F(Lv800ScanTest, ATwoSidedScanLeavesNoBackLinesInTheRecordAfterTheFront) {
    Ready(64, 160);  // the sheet gives two transfers; the record holds five bands
    std::vector<uint8_t> data(864 * 160, kGuard);
    ScanImage record{864, 160, 8, data.data()};
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 3), TOLMARIX_OK);
    EXPECT_EQ(record.height, 64);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 864 * 64, DeviceLines(0, 64).begin()));
    EXPECT_TRUE(std::all_of(data.begin() + 864 * 64, data.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(Lv800ScanTest, ScanSelectBufRefusesARecordWithoutDataAndTellsAFailedStart) {
    Ready(400, 64);
    ScanImage empty{864, 64, 8, nullptr};
    EXPECT_EQ(VQ_ScanSelectBuf(&empty, nullptr, 0), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 3), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(Sent(), IsEmpty());
    std::vector<uint8_t> data(864 * 64);
    ScanImage record{864, 64, 8, data.data()};
    FailNth(0x86, true, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 1), TOLMARIX_FAILURE);
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelectBuf(&record, nullptr, 0), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix::testing
