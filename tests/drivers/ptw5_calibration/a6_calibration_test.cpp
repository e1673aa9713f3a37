// VQ_CalibrationNew on an A6 reaches the PTW5's calibration entry, which does not calibrate an
// A6 with the PTW5's state: also after a PTW5 was opened in the process, it answers 7 with
// nothing sent (6 while switched off).
#include <gtest/gtest.h>

#include "drivers/ptw5/ptw5_state.h"
#include "tests/drivers/a6/a6_fixture.h"

namespace tolmarix::testing {
namespace {

using A6CalibrationTest = A6Test;

TEST_F(A6CalibrationTest, IsNotSupportedAndSendsNothingEvenAfterAPtw5WasOpened) {
    for (const uint8_t earlier_class : {uint8_t{0}, uint8_t{2}, uint8_t{3}}) {
        ptw5::g_ptw5.firmware_class = earlier_class;  // as a PTW5 open leaves it
        OpenOn();
        bus.clear_transcript();
        EXPECT_EQ(VQ_CalibrationNew(3, 0, 1), TOLMARIX_NOT_SUPPORTED) << int{earlier_class};
        EXPECT_TRUE(bus.requests().empty());
    }
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_CalibrationNew(3, 0, 1), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(bus.requests().empty());
}

}  // namespace
}  // namespace tolmarix::testing
