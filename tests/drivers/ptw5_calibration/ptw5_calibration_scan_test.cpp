// The PTW5's calibration scan by kind: both sides of one pass (the calibration's), or side 0
// alone through the one-sided reader, which no operation of the driver asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drivers/ptw5/ptw5_calibration.h"
#include "tests/drivers/ptw5_calibration/calibration_fixture.h"

namespace tolmarix::testing {
namespace {

constexpr uint32_t kFrontAlone = 255;

class Ptw5CalibrationScan : public Ptw5CalibrationTest {
protected:
    // A sheet from column 10 to 500 (not symmetric in the 864 columns), read by a front sensor
    // that sends one side, 32 lines at a time.
    sim::Ptw5Scanner& FrontOnly() {
        auto& fw = Ready();
        fw.sheet = sim::CalibrationSheet(10, 500);
        fw.calibration_sides = 1;
        EXPECT_EQ(VQ_SetLineNumber(32), TOLMARIX_OK);
        bus.clear_transcript();
        return fw;
    }
    // The first and last lit column of row 5 of side 0.
    std::pair<int, int> LitColumns() const {
        const ScanImage& front = images.side[0];
        int first = -1, last = -1;
        for (int x = 0; x < front.width; ++x)
            if (front.data[5 * front.width + x] > 100) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    ptw5::CalibrationImages images;
};

TEST_F(Ptw5CalibrationScan, Kind255ReadsSide0AloneUprightOutsideACalibration) {
    FrontOnly();
    EXPECT_EQ(ptw5::PTW5_CalibrationScan(driver(), images, kFrontAlone), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ::testing::ElementsAre(In(0x85, 2, 0xAAAA, 0x5555)));
    EXPECT_EQ(images.side[0].width, 864);
    EXPECT_EQ(images.side[0].height, 32);
    EXPECT_EQ(images.side[0].bits, 8);
    EXPECT_EQ(LitColumns(), std::make_pair(10, 500));
    EXPECT_EQ(bus.device(0).queued(bus.device(0).pipe_of(0x82)), 0u);
}

TEST_F(Ptw5CalibrationScan, Kind255HandsTheLinesOverAsSentWhileACalibrationRuns) {
    FrontOnly();
    driver().calibrating = true;
    EXPECT_EQ(ptw5::PTW5_CalibrationScan(driver(), images, kFrontAlone), TOLMARIX_OK);
    EXPECT_EQ(LitColumns(), std::make_pair(863 - 500, 863 - 10));  // the front sensor's order
}

TEST_F(Ptw5CalibrationScan, FailsWhenOffWhenTheRequestFailsOrNoTransferComes) {
    FrontOnly();
    FailRequest(0x85, true, 1);
    EXPECT_EQ(ptw5::PTW5_CalibrationScan(driver(), images, kFrontAlone), TOLMARIX_DEVICE_ERROR);
    FailReads();
    EXPECT_EQ(ptw5::PTW5_CalibrationScan(driver(), images, kFrontAlone), TOLMARIX_DEVICE_ERROR);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(ptw5::PTW5_CalibrationScan(driver(), images, 1), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Ptw5CalibrationScan, AnotherKindSendsNothing) {
    FrontOnly();
    for (const uint32_t kind : {0u, 2u, 254u})
        EXPECT_EQ(ptw5::PTW5_CalibrationScan(driver(), images, kind), TOLMARIX_OK) << kind;
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace tolmarix::testing
