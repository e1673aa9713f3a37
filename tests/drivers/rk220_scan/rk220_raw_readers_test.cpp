// The RK220's readers that no export reaches: raw image files, the select buffer reader, the
// raw buffer read, each on a scan the test starts.
#include "drivers/rk220/rk220_raw_readers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "device/command_set1.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::PatternSheet;

class RawReaders : public testing::Rk220ScanTest {
protected:
    // The readers under test never start a scan themselves, so the test must send the start first.
    // One side becomes 0 and two sides become 1 in the second argument. Clearing the transcript
    // afterwards lets ReadLengths() see the reader's own transfers only.
    void Start(int sides) {
        ASSERT_EQ(Cmd1_StartScan(0, static_cast<uint8_t>(sides - 1), 0, 0), 1);
        bus.clear_transcript();
    }
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
    testing::TempDir dir;
};

TEST_F(RawReaders, TheImageFileHoldsTheLineNumbersLinesWithZerosWhereNoneArrived) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(64);  // two blocks
    Start(1);
    const std::string path = dir.file("raw");
    ASSERT_EQ(rk220::RK220_ReadImageToFile(path.c_str(), 1728, 100, 0, 0), TOLMARIX_OK);
    const auto file = testing::ReadFile(path);
    // The size follows the requested line count, not what arrived: 1728 × 100 = 172800 bytes,
    // although the sheet has only 64 lines.
    ASSERT_EQ(file.size(), 172800u);
    // Line 0 is the sheet's bottom row; lines 64 to 99 never came.
    EXPECT_EQ(file[5], scanner().sheet->front.at(5, 63));
    EXPECT_TRUE(std::all_of(file.begin() + 64 * 1728, file.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(RawReaders, TwoSidedTheBackIsASeparateTransferAndFollowsTheFrontInTheFile) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(64);
    scanner().shape.end_value = 2;  // ends the image as 1 does
    Start(2);
    const std::string path = dir.file("raw");
    ASSERT_EQ(rk220::RK220_ReadImageToFile(path.c_str(), 1728, 64, 0, 1), TOLMARIX_OK);
    // The same pair of lengths comes once for the front and once for the back. 55296 is 32 lines
    // of 1728 bytes; the first read of each side asks for two bytes more.
    EXPECT_THAT(ReadLengths(), ElementsAre(55298, 55296, 55298, 55296));
    const auto file = testing::ReadFile(path);
    ASSERT_EQ(file.size(), 2u * 64 * 1728);
    // The back starts after the front's 64 lines. Its first line is row 0 of the face, whereas the
    // front is stored from its bottom row.
    EXPECT_EQ(file[64 * 1728 + 7], scanner().sheet->back.at(7, 0));
}

TEST_F(RawReaders, AnImageFileThatCannotBeCreatedAnswers4AfterTheStream) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(64);
    Start(1);
    // The parent directories do not exist, so creating the file fails. The empty pipe shows that
    // the image was still read to its end, leaving nothing for a later scan to pick up.
    EXPECT_EQ(rk220::RK220_ReadImageToFile(dir.file("no/such/dir").c_str(), 1728, 64, 0, 0),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(RawReaders, TheWholeImageIsOneReadAndAReadThatFailsAnswers4) {
    OpenScanner(0x8A);
    const std::string path = dir.file("whole");
    // Exactly one image is queued: 864 bytes for each of 10 lines, 8640 in all. The second call
    // below finds the pipe empty, and that is the read that fails.
    bus.device(0).queue_in(std::vector<uint8_t>(1728 / 2 * 10, 0x5A));
    EXPECT_EQ(rk220::RK220_ReadWholeImageToFile(path.c_str(), 1728, 10, 1, 0), TOLMARIX_OK);
    EXPECT_THAT(ReadLengths(), ElementsAre(8640));
    EXPECT_EQ(testing::ReadFile(path).size(), 8640u);
    EXPECT_EQ(rk220::RK220_ReadWholeImageToFile(path.c_str(), 1728, 10, 1, 0),
              TOLMARIX_DEVICE_ERROR);
}

TEST_F(RawReaders, TheSelectBufferReaderLeavesOutTheFirstLinesAndReportsSixtyFourFewer) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(320);  // ten blocks
    Start(1);
    testing::CallerRecord record;
    record.image.height = 9999;
    ASSERT_EQ(rk220::RK220_ReadSelectImageToBuffer(&record.image, 1728, 9999, 0, 0), 1);
    EXPECT_EQ(record.image.height, 320 - 128 - 64);
    EXPECT_EQ(record.image.width, 1728);
    EXPECT_EQ(record.row(0)[3], scanner().sheet->front.at(3, 319 - 128));
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(RawReaders, TheSelectBufferReaderNeverReportsFewerThanNoLines) {
    OpenScanner(0xE2, 0x10);
    scanner().sheet = PatternSheet(64);
    Start(1);
    testing::CallerRecord record(100, 1);
    record.image.height = 100;
    ASSERT_EQ(rk220::RK220_ReadSelectImageToBuffer(&record.image, 1728, 100, 0, 0), 1);
    // The sheet's 64 lines are fewer than the 128 left out, so the plain subtraction would go
    // negative; the height stops at 0.
    EXPECT_EQ(record.image.height, 0);
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(RawReaders, TheRawBufferReadRefusesAShortBufferAndReads65536Bytes) {
    OpenScanner(0xE2, 0x10);
    std::vector<uint8_t> small(1000), buffer(65536);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(rk220::RK220_ReadRawImage(small, &a, &b), TOLMARIX_OUT_OF_RANGE);
    // The buffer size is checked before any request, so a refusal leaves the device undisturbed.
    EXPECT_THAT(Sent(), ElementsAre());
    scanner().state.buffer_info = {0x1234, 0x0042};
    bus.device(0).queue_in(std::vector<uint8_t>(65536, 0x77));
    EXPECT_EQ(rk220::RK220_ReadRawImage(buffer, &a, &b), TOLMARIX_OK);
    EXPECT_EQ(a, 0x1234u);
    EXPECT_EQ(b, 0x42u);
    EXPECT_EQ(buffer[65535], 0x77);
    EXPECT_EQ(rk220::RK220_SetAdcSpeedOld(3), TOLMARIX_NOT_SUPPORTED);
}

}  // namespace
}  // namespace tolmarix
