// A calibration on the simulated RK220K that also scans: the calibration scans and the colour
// scans share the scanner, and a scan after a calibration sees the sheet, not calibration data.
#include "tests/drivers/rk220k_scan/rk220k_scan_fixture.h"

namespace tolmarix::testing {
namespace {

class CalibrationThenScan : public Rk220kScanTest {};

TEST_F(CalibrationThenScan, AScanAfterTheCalibrationDeliversTheSheet) {
    auto& fw = OpenScanner(0xE5, 0x80);
    ASSERT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_THAT(fw.channel(0, 0, true), ::testing::ElementsAre(33, 0, 64, 120));
    EXPECT_EQ(Left(), 0u);

    // The calibration ejected the sheet and left colour mode 0 and the line number 100.
    fw.insert_sheet();
    const int lines = 346;
    Record front(1728, lines, size_t{3} * lines * 1728), back(1728, lines, 0);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
    const auto& face = fw.sheet->front;
    EXPECT_EQ(front.data(0, 1728), FaceRow(face, sim::kBlueChannel, 0));
    EXPECT_EQ(front.data(1728, 1728), FaceRow(face, sim::kRedChannel, 0));
    EXPECT_EQ(front.data(2 * 1728, 1728), FaceRow(face, sim::kGreenChannel, 0));
    EXPECT_TRUE(front.guard_intact());
}

}  // namespace
}  // namespace tolmarix::testing
