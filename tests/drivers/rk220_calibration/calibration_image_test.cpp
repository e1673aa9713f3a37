// The calibration scan on its own: what it sends, how the lines land in the two records, and
// its answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/command_set1.h"
#include "drivers/rk220/calibration_image.h"
#include "drivers/shared/working_storage.h"
#include "tests/drivers/rk220_calibration/calibration_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using rk220::CalibrationImages;
using rk220::RK220_ReadCalibrationImage;
using rk220::RK220_ScanCalibrationImage;
using testing::In;

// Runs single calibration scans on the simulated scanner and checks the request sent, the length
// of the read and where the pixels end up. Request 0xC3 starts a scan, then the reader takes the
// block from the pipe and sorts its lines into the front and back records. Neutral sensors and a
// sheet of distinct pixels let a record's pixel show which face row and column it came from. A
// failure before the read is answered as an error, while a failed read shows in the records'
// heights.
class CalibrationScan : public testing::CalibrationTest {
protected:
    // Sensors that pass the sheet's pixels through unchanged, and a sheet of distinct pixels.
    sim::Rk220Scanner& OpenPassingThrough(int rows) {
        auto& s = OpenWithSheet();
        s.sensors = {sim::SensorResponse{255, 0, 0}, sim::SensorResponse{255, 0, 0}};
        s.sheet = testing::PatternSheet(rows);
        bus.clear_transcript();
        return s;
    }
    // Lines follow each other without padding, so width is also the stride; the record must hold
    // line y.
    static uint8_t At(const ScanImage& r, int x, int y) { return r.data[y * r.width + x]; }
};

TEST_F(CalibrationScan, TurnsTheFrontBy180DegreesAndTheBackUpsideDown) {
    auto& s = OpenPassingThrough(32);
    CalibrationImages images;
    ASSERT_EQ(RK220_ScanCalibrationImage(images, rk220::kCalibrateBoth), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0xC3, 2, 2)));
    ASSERT_EQ(images.front.height, 32);
    ASSERT_EQ(images.back.height, 32);
    EXPECT_EQ(images.front.width, 1728);
    EXPECT_EQ(images.back.bits, 8);
    // Received line r is face row 31 - r (front) or r (back); record line 31 - r holds it.
    const sim::Sheet& sheet = *s.sheet;
    for (int y : {0, 5, 14, 31})
        for (int x : {0, 1, 900, 1727}) {
            EXPECT_EQ(At(images.front, x, y), sheet.front.at(1727 - x, y)) << x << "," << y;
            EXPECT_EQ(At(images.back, x, y), sheet.back.at(x, 31 - y)) << x << "," << y;
        }
}

TEST_F(CalibrationScan, AtHundredDpiReadsOneSideOfEverySecondPixel) {
    auto& s = OpenPassingThrough(64);
    ASSERT_EQ(VQ_SetImageDPI(100), TOLMARIX_OK);
    bus.clear_transcript();
    CalibrationImages images;
    ASSERT_EQ(RK220_ScanCalibrationImage(images, rk220::kCalibrateFront), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0xC3, 2, 0)));
    ASSERT_EQ(images.front.width, 864);
    ASSERT_EQ(images.front.height, 32);
    EXPECT_EQ(images.back.data, nullptr);
    const auto reads = bus.events(sim::Op::Read);
    ASSERT_EQ(reads.size(), 1u);
    // The block is 2 bytes longer than its pixels: 2 + 32 × 864 = 27650.
    EXPECT_EQ(reads[0].length, 2u + 32 * 864);
    // Received line r, pixel c is face row 63 - 2r, column 2c.
    const sim::Sheet& sheet = *s.sheet;
    for (int y : {0, 5, 31})
        for (int x : {0, 431, 863})
            EXPECT_EQ(At(images.front, x, y), sheet.front.at(2 * (863 - x), 63 - 2 * (31 - y)));
}

TEST_F(CalibrationScan, TheBackAloneIsReadTwoSided) {
    OpenPassingThrough(32);
    CalibrationImages images;
    ASSERT_EQ(RK220_ScanCalibrationImage(images, rk220::kCalibrateBack), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0xC3, 2, 1)));
    EXPECT_EQ(images.back.height, 32);
    // 64 lines: the front's 32 are transferred as well, although the back is the side asked for.
    EXPECT_EQ(bus.events(sim::Op::Read).at(0).length, 2u + 64 * 1728);
}

TEST_F(CalibrationScan, AnswersForTheScannerMotorRequestAndStorage) {
    OpenPassingThrough(32);
    CalibrationImages images;
    EXPECT_EQ(RK220_ScanCalibrationImage(images, 3), TOLMARIX_OK);  // no such side mode
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    EXPECT_EQ(RK220_ScanCalibrationImage(images, 0), TOLMARIX_MOTOR_RUNNING);
    ASSERT_EQ(VQ_MotorStop(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(RK220_ScanCalibrationImage(images, 0), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // 1024 bytes cannot hold the 2 + 32 × 1728 = 55298 bytes of a one-sided block.
    shared::LimitWorkingStorageForTests(1024);
    EXPECT_EQ(RK220_ScanCalibrationImage(images, 0), TOLMARIX_DEVICE_ERROR);
    shared::LimitWorkingStorageForTests(0);
    bus.clear_transcript();
    EXPECT_THAT(RequestsOf(0xC3, true), IsEmpty());

    FailRequest(0xC3, true);
    EXPECT_EQ(RK220_ScanCalibrationImage(images, 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
}

struct ReadCase {
    const char* name;
    sim::FaultAction action;
    uint32_t bytes;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FailedRead : public CalibrationScan, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FailedRead, LeavesBothRecordsWithoutLinesAndTheScanStillAnswers0) {
    OpenPassingThrough(32);
    FailRead(1, GetParam().action, GetParam().bytes);
    CalibrationImages images;
    // The scan does not pass the read's failure on. The height of 0 carries it instead, and the
    // checks judge such a record as dark, so a search goes on to its next trial.
    EXPECT_EQ(RK220_ScanCalibrationImage(images, rk220::kCalibrateBoth), TOLMARIX_OK);
    EXPECT_EQ(images.front.height, 0);
    EXPECT_EQ(images.back.height, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FailedRead,
    ::testing::Values(ReadCase{"Failed", sim::FaultAction::Fail, 0},
                      ReadCase{"FailedPartWay", sim::FaultAction::PartialFail, 1000},
                      ReadCase{"Short", sim::FaultAction::Short, 1000}));

TEST_F(CalibrationScan, TheReaderAnswers1WhenTheLastReadWorkedAnd4WhenItFailed) {
    auto& s = OpenPassingThrough(32);
    CalibrationImages images;
    uint16_t length = 0;
    ASSERT_EQ(Cmd1_StartCalibrationScan(0, length), 1);
    EXPECT_EQ(RK220_ReadCalibrationImage(images, false), 1);
    EXPECT_EQ(images.front.height, 32);

    // Without an end mark the reader drains until the pipe is empty.
    s.shape.marks_end = false;
    ASSERT_EQ(Cmd1_StartCalibrationScan(0, length), 1);
    // All 32 lines arrived, but the reader goes on until the empty pipe makes a read fail, and it
    // answers for that last read. Draining leaves nothing that the next scan could take for its
    // own lines.
    EXPECT_EQ(RK220_ReadCalibrationImage(images, false), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(images.front.height, 32);
    EXPECT_EQ(queued(), 0u);
}

}  // namespace
}  // namespace tolmarix
