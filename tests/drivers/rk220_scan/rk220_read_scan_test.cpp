// The RK220's read-scan select protocol through its three exports: the start and its modes, the
// end-status polls, the fetch of a held side, and the failures that end a pending scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/rk220/rk220_read_scan.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::CallerRecord;
using testing::In;
using testing::PatternSheet;

// Three blocks of 32 lines at 200 DPI. The read counts and heights expected below follow from this
// number.
constexpr int kSheetRows = 96;

class ReadScan : public testing::Rk220ScanTest {
protected:
    // The sheet is put in after opening because OpenScanner() supplies the scanner it belongs to.
    // The cleared transcript keeps the requests of the open out of the counts.
    sim::Rk220Scanner& Open(uint8_t major = 0x8A) {
        auto& s = OpenScanner(major);
        s.sheet = PatternSheet(kSheetRows);
        bus.clear_transcript();
        return s;
    }
    int EndStatusPolls() const { return static_cast<int>(RequestsOf(0x88, true).size()); }
    // Line r of a side as the device holds it: from the face's bottom row, 8-bit pixels as
    // they are.
    const uint8_t* SheetRow(int side, int r) {
        const auto& face = side == 0 ? scanner().sheet->front : scanner().sheet->back;
        // Row 0 of a record is the last row of the face: with 96 rows, r = 0 picks row 95 and r =
        // 95 picks row 0.
        return &face.pixels[static_cast<size_t>(face.height - 1 - r) * face.width];
    }
    // Compares 1728 bytes in each of the 96 rows, so it fits only 8-bit images at full width. The
    // 4-bit and 100 DPI tests compare pixels themselves.
    bool HoldsSide(const CallerRecord& record, int side) {
        for (int r = 0; r < kSheetRows; ++r)
            if (!std::equal(SheetRow(side, r), SheetRow(side, r) + 1728, record.row(r)))
                return false;
        return true;
    }
};

struct ModeCase {
    uint32_t mode;
    uint8_t hold;
    std::vector<uint16_t> starts;  // wValue of each request 0x85
    int reads_at_once;             // pipe reads straight after the start: 2 per 55298-byte block
};

// The unary plus promotes the uint8_t to int; without it the stream would print a character.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode << " hold " << +c.hold; }

class ReadScanModes : public ReadScan, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ReadScanModes, StartTheScanByModeAndWaitForItsEnd) {
    const ModeCase c = GetParam();
    Open();
    ASSERT_EQ(VQ_SetUseHold(c.hold), TOLMARIX_OK);
    bus.clear_transcript();
    CallerRecord record;
    EXPECT_EQ(VQ_ReadScan(&record.image, c.mode), TOLMARIX_OK);
    std::vector<uint16_t> starts;
    for (const auto& r : RequestsOf(0x85, true)) starts.push_back(r.value);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(static_cast<int>(bus.events(sim::Op::Read).size()), c.reads_at_once);
    EXPECT_GE(EndStatusPolls(), 1) << "every mode polls the end status";
    // A start leaves the scan pending even when its image was read at once. Modes 2 and 7 send no
    // start and so leave nothing to fetch.
    EXPECT_EQ(rk220::g_rk220.select_pending, c.starts.empty() ? 0 : 1);
}

// Hold adds 2 to the start value, as mode 0 shows with 0x8006 against 0x8004. Modes 1, 4 and 5
// read one side at once, 3 blocks × 2 reads = 6; mode 6 reads both, hence 12. Modes 0 and 3 only
// start the scan and leave the reading to a later fetch.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReadScanModes,
    ::testing::Values(ModeCase{0, 1, {0x8006}, 0}, ModeCase{0, 0, {0x8004}, 0},
                      ModeCase{1, 0, {0x9004}, 6}, ModeCase{3, 0, {0x8005}, 0},
                      ModeCase{4, 1, {0x9007}, 6}, ModeCase{5, 0, {0xA005}, 6},
                      ModeCase{6, 0, {0x9005}, 12}, ModeCase{2, 0, {}, 0},
                      ModeCase{7, 1, {}, 0}));

TEST_F(ReadScan, ReadsTheSelectedSideStraightAfterTheStart) {
    Open();
    CallerRecord front, back;
    ASSERT_EQ(VQ_ReadScan(&front.image, 1), TOLMARIX_OK);
    EXPECT_EQ(front.image.width, 1728);
    EXPECT_EQ(front.image.height, kSheetRows);
    EXPECT_EQ(front.image.bits, 8);
    EXPECT_TRUE(HoldsSide(front, 0));
    // The second start comes while the first scan is still pending, and it is accepted.
    ASSERT_EQ(VQ_ReadScan(&back.image, 5), TOLMARIX_OK);
    EXPECT_TRUE(HoldsSide(back, 1));
    EXPECT_TRUE(back.guard_intact());
}

TEST_F(ReadScan, Mode6EndsWithTheBackInTheRecord) {
    Open();
    CallerRecord record;
    EXPECT_EQ(VQ_ReadScan(&record.image, 6), TOLMARIX_OK);
    // Both sides go into the same record one after the other, so the back overwrites the front.
    // Only the back needs a side selection, which is why 0x87 appears once, with value 1.
    EXPECT_TRUE(HoldsSide(record, 1));
    EXPECT_EQ(RequestsOf(0x89, true).size(), 1u);
    ASSERT_EQ(RequestsOf(0x87, true).size(), 1u);
    EXPECT_EQ(RequestsOf(0x87, true)[0].value, 1);
}

TEST_F(ReadScan, SelectImageWaitsForStatus1ThenReadsTheAnnouncedBlocksOfTheSide) {
    auto& s = Open();
    // Mode 3 reads no image at once, so it accepts a null record.
    ASSERT_EQ(VQ_ReadScan(nullptr, 3), TOLMARIX_OK);
    // Only status 1 ends the wait. The 2 in third place is polled past like a 0, which makes four
    // polls.
    s.answer_end_status({0, 0, 2, 1});
    s.announced_blocks = 2;       // fewer than the side's three
    s.shape.extra_blocks = 2;
    bus.clear_transcript();
    CallerRecord record;
    ASSERT_EQ(VQ_ReadScanSelectImage(&record.image, 1), TOLMARIX_OK);
    EXPECT_EQ(EndStatusPolls(), 4);
    EXPECT_EQ(rk220::g_rk220.read_scan_lines, 2u);
    EXPECT_EQ(record.image.height, 64);
    EXPECT_EQ(bus.events(sim::Op::Read).size(), 2u * 2u) << "blocks of 55298 bytes in 32768-byte pieces";
    // The side has 3 blocks and 2 extra ones, 5 in all. The fetch takes the 2 that were announced
    // and does not look for an end mark, so 3 remain queued.
    EXPECT_EQ(queued(), 3u * 55298u);
    EXPECT_EQ(rk220::g_rk220.select_pending, 1) << "the other side can be fetched next";
    // The block count must be known before the side is selected, so the last two requests come in
    // this order.
    const std::vector<std::string> sent = Sent();
    EXPECT_THAT(std::vector<std::string>(sent.end() - 2, sent.end()),
                ElementsAre(In(0x89, 2), In(0x87, 1, 1)));
}

TEST_F(ReadScan, AFourBitImageKeepsTheDevicesBytes) {
    auto& s = Open(0x8C);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    CallerRecord record;
    ASSERT_EQ(VQ_ReadScan(&record.image, 1), TOLMARIX_OK);
    EXPECT_EQ(record.image.bits, 4);
    EXPECT_EQ(record.stride(), 864u);
    const int y = kSheetRows - 1 - 5;  // line 5 from the bottom
    // Each byte holds two pixels, the left one in the high half, each cut to its upper four bits.
    // Pixels 0xA7 and 0x3C give 0xA3.
    for (int x = 0; x < 1728; x += 2)
        ASSERT_EQ(record.row(5)[x / 2],
                  (s.sheet->front.at(x, y) & 0xF0) | s.sheet->front.at(x + 1, y) >> 4)
            << "column " << x;
}

TEST_F(ReadScan, At100DpiTheImageIsThinnedToHalfWidth) {
    Open(0x8A);
    ASSERT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    CallerRecord record;
    ASSERT_EQ(VQ_ReadScan(&record.image, 1), TOLMARIX_OK);
    EXPECT_EQ(record.image.width, 864);
    // Half of 96 lines is 48, which fills one block and part of a second; the height counts both,
    // 2 × 32 = 64.
    EXPECT_EQ(record.image.height, 64);  // 48 lines of the sheet, in whole blocks
    EXPECT_EQ(record.row(3)[10], scanner().sheet->front.at(20, kSheetRows - 1 - 6));
}

TEST_F(ReadScan, PollsRunningOutAnswer10AndEndThePendingScan) {
    auto& s = Open();
    ASSERT_EQ(VQ_ReadScan(nullptr, 3), TOLMARIX_OK);
    s.answer_end_status({0});
    bus.clear_transcript();
    CallerRecord record;
    EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(EndStatusPolls(), rk220::kEndStatusPolls);
    // A fetch that times out gives the scan up; the caller has to start again before it can fetch
    // a side.
    EXPECT_EQ(rk220::g_rk220.select_pending, 0);
}

TEST_F(ReadScan, TheStartsWaitForTheEndAtMost20001PollsAndStillAnswer0) {
    auto& s = Open();
    s.answer_end_status({0});
    CallerRecord record;
    // Unlike the fetch, a start ignores polls that run out. The caller learns of the missing end
    // only when it asks for a side.
    EXPECT_EQ(VQ_ReadScan(&record.image, 0), TOLMARIX_OK);
    EXPECT_EQ(EndStatusPolls(), rk220::kEndStatusPolls);
}

struct FetchFailure {
    const char* name;
    uint8_t code;
};

void PrintTo(const FetchFailure& c, std::ostream* os) { *os << c.name; }

class FetchFailures : public ReadScan, public ::testing::WithParamInterface<FetchFailure> {};

TEST_P(FetchFailures, Answer10AndEndThePendingScan) {
    Open();
    ASSERT_EQ(VQ_ReadScan(nullptr, 3), TOLMARIX_OK);
    // The fault is set after the start has succeeded, so it can only hit the fetch.
    FailRequest(GetParam().code, true);
    CallerRecord record;
    EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(rk220::g_rk220.select_pending, 0);
    EXPECT_TRUE(bus.events(sim::Op::Read).empty());
    bus.clear_transcript();
    EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_FILE_ERROR);
    // The second fetch answers the same code without a single request. The refusal thus comes from
    // the cleared pending state, not from the fault striking again.
    EXPECT_THAT(Sent(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(Requests, FetchFailures,
                         ::testing::Values(FetchFailure{"EndStatusPoll", 0x88},
                                           FetchFailure{"BlockCount", 0x89},
                                           FetchFailure{"SideSelection", 0x87}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadScan, AFailedStartAnswers4AndLeavesNothingPending) {
    Open();
    FailRequest(0x85, true);
    CallerRecord record;
    EXPECT_EQ(VQ_ReadScan(&record.image, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk220::g_rk220.select_pending, 0);
    EXPECT_TRUE(bus.events(sim::Op::Read).empty());
}

TEST_F(ReadScan, AScannerSwitchedOffAnswers6AndEndsThePendingScan) {
    Open();
    ASSERT_EQ(VQ_ReadScan(nullptr, 3), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    CallerRecord record;
    EXPECT_EQ(VQ_ReadScan(&record.image, 3), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    bus.clear_transcript();
    // Switching the scanner back on does not revive the scan that the refused call ended.
    EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_FILE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre());
}

TEST_F(ReadScan, OtherFirmwareRefusesTheProtocolButReportsTheEndStatus) {
    for (const uint8_t major : {uint8_t{0x89}, uint8_t{0xE2}}) {
        SCOPED_TRACE(+major);
        auto& s = Open(major);
        CallerRecord record;
        // The two exports refuse with different codes: the start answers 4, while the fetch
        // answers 10, as it does when no scan is pending.
        EXPECT_EQ(VQ_ReadScan(&record.image, 1), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(VQ_ReadScanSelectImage(&record.image, 0), TOLMARIX_FILE_ERROR);
        EXPECT_TRUE(RequestsOf(0x85, true).empty());
        s.state.scan_end_status = 0x81;
        uint32_t status = 0;
        EXPECT_EQ(VQ_ReadScanEndStatus(&status), TOLMARIX_OK);
        // The status is handed on unchanged, with its high bit.
        EXPECT_EQ(status, 0x81u);
    }
}

TEST_F(ReadScan, TheMotorSpeedFollowsThisDeviceNotAnOddWordOpenedBefore) {
    // The first device uses small speed values such as 6 or 8. The 3400 expected below shows that
    // nothing of it survives the second open.
    OpenScanner(0xE3, 0x11);
    Open(0x8A);
    CallerRecord record;
    ASSERT_EQ(VQ_ReadScan(&record.image, 0), TOLMARIX_OK);
    const auto speeds = RequestsOf(0x65, false);
    ASSERT_FALSE(speeds.empty());
    EXPECT_EQ(speeds.front().value, 3400);
}

TEST_F(ReadScan, AFailedEndStatusRequestAnswers4AndLeavesTheValue) {
    Open();
    FailRequest(0x88, true);
    // An arbitrary marker, so that any write to the output would show.
    uint32_t status = 77;
    EXPECT_EQ(VQ_ReadScanEndStatus(&status), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(status, 77u);
}

}  // namespace
}  // namespace tolmarix
