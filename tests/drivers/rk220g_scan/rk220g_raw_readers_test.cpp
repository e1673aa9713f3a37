// The family's select buffer reader over the RK220G's own state, which no export reaches: front
// lines of the RK220G's 8-bit stream, the scan's first 128 lines left out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/command_set1.h"
#include "drivers/rk220/rk220_raw_readers.h"
#include "drivers/rk220g/rk220g_state.h"
#include "tests/drivers/rk220g_scan/rk220g_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::IsEmpty;

class Rk220gRawReaders : public testing::Rk220gScanTest {};

TEST_F(Rk220gRawReaders, TheSelectBufferReaderTakesTheRk220gsStream) {
    auto& s = OpenRk220gScanner(0x17, false);
    s.sheet = testing::GreySheet(320);  // ten blocks
    ASSERT_EQ(Cmd1_StartScan(0, 0, 0, 0), 1);
    testing::CallerRecord record(9999, 1);
    record.image.height = 9999;
    ASSERT_EQ(rk220::RK220_ReadSelectImageToBuffer(&record.image, 1728, 9999, 0, 0,
                                                   rk220g::g_rk220g),
              1);
    EXPECT_EQ(record.image.height, 320 - 128 - 64);
    EXPECT_EQ(record.image.width, 1728);
    EXPECT_EQ(record.row(0)[3], s.sheet->front.at(3, 319 - 128) + testing::Response(3));
    EXPECT_TRUE(record.guard_intact());
}

TEST_F(Rk220gRawReaders, ARecordWithoutDataAnswers11WithNothingRead) {
    OpenRk220gScanner(0x17, false);
    ScanImage record{1728, 100, 8, nullptr};
    EXPECT_EQ(rk220::RK220_ReadSelectImageToBuffer(&record, 1728, 100, 0, 0, rk220g::g_rk220g),
              TOLMARIX_NO_IMAGE_DATA);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
