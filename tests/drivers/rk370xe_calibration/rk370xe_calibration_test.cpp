// The RK370XE's calibration: the RK350's on the RK370XE's own state, its pixel data size saved
// and put back as the device's code, its eject without the motor speed after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/rk350/rk350_state.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "tests/drivers/rk350_calibration/rk350_calibration_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAreArray;

// Runs the whole calibration on simulated sensors and checks the requests, the gains and offsets
// found, and what is left in the driver's state. The expected request list is not written out: an
// RK350 run is recorded first and its eject replaced by this model's. Ready opens a scanner by
// version word, and any sensor shaping follows it, once per scanner. Further tests cover the pixel
// code around a calibration and what remains after a failure.
constexpr uint16_t kRk370xeWord = 0xF200;

class Rk370xeCalibrationTest : public Rk350CalibrationTest {
protected:
    // The two models share the state type but not the object, so a test can tell which one a
    // calibration wrote to.
    rk350::Rk350State& rk370() { return rk370xe::g_rk370xe; }
    // Segment 1 saturating from gain 10, segment 2 white from offset 7.
    void ShapeSensors() {
        Segment(1).response.per_gain = 10;
        WeakFrom(2, 7);
    }
};

TEST_F(Rk370xeCalibrationTest, SendsWhatTheRk350SendsButForItsEject) {
    Ready(0xF113);
    ShapeSensors();
    ASSERT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    Strings expected = Seen();
    // The RK350's eject sends its mode-2 speed and puts its motor speed code back after it.
    const Strings rk350_eject = {Out(0xBE, 50), Out(0x72), In(0xF0, 20), Out(0xF4, 6, 0xFF01)};
    const auto eject = std::search(expected.begin(), expected.end(), rk350_eject.begin(),
                                   rk350_eject.end());
    // The replacement below needs the RK350's four eject requests in one unbroken run; stop here
    // if the search did not find them.
    ASSERT_NE(eject, expected.end());
    expected.erase(eject, eject + 4);
    expected.insert(eject, {Out(0xBE, 167), Out(0x72)});

    auto& s = Ready(kRk370xeWord);
    int model = 0;
    VQ_GetDeviceType(&model);
    // Had this opened as an RK350 again, the comparison would set that model against itself.
    ASSERT_EQ(model, TOLMARIX_MODEL_RK370XE);
    ShapeSensors();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(expected));
    // Sets and segments run in opposite order: segment 1 is set 1, but segment 2, shaped to need
    // offset 7, shows in set 0.
    EXPECT_EQ(DeviceSet(2, true), Found(20, 0));
    EXPECT_EQ(DeviceSet(1, true), Found(10, 0));
    EXPECT_EQ(DeviceSet(0, true), Found(20, 7));
    // 29 scans, seven more than the 22 that unshaped sensors take, because segment 2 turns white
    // at offset 7 instead of 0.
    EXPECT_EQ(s.calibration_scans, 21 + 8);
    EXPECT_EQ(rk370().adc[0], (AdcGroup{20, 7, 64, 150}));
    // Segment 2 starts at pixel 2 * 864 = 1728.
    EXPECT_EQ(rk370().calibration.edges[2], (rk350::SegmentEdges{1728, 2499, 1, 1}));
}

class Rk370xePixelCodeTest : public Rk370xeCalibrationTest,
                             public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Rk370xePixelCodeTest, LeavesTheApplicationsPixelCodeAsItWas) {
    const uint32_t code = GetParam();
    auto& s = Ready(kRk370xeWord);
    ASSERT_EQ(VQ_SetPixelDataSize(code), TOLMARIX_OK);
    // Drops the application's own 0x63, so that the two counted below both belong to the
    // calibration.
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    const auto sizes = RequestsOf(0x63, false);
    ASSERT_EQ(sizes.size(), 2u);
    // Code 0 is set for the scans and the application's code is sent last, even when that is 0
    // too.
    EXPECT_EQ(sizes.front().value, 0);
    EXPECT_EQ(sizes.back().value, code);
    EXPECT_EQ(s.state.pixel_size, code);
    EXPECT_EQ(rk370().pixel_code, code);
    EXPECT_EQ(DeviceSet(2), Found(20, 0));
}

INSTANTIATE_TEST_SUITE_P(Codes, Rk370xePixelCodeTest, ::testing::Values(0u, 1u, 2u, 8u));

TEST_F(Rk370xeCalibrationTest, ScansAt8BitsWhenTheDeviceDidNotTakeThe8BitCode) {
    auto& s = Ready(kRk370xeWord);
    ASSERT_EQ(VQ_SetPixelDataSize(2), TOLMARIX_OK);
    // Fails the calibration's first 0x63. The calibration carries on, finds the usual gain 20 and
    // offset 0, and leaves the application's code 2 in the state.
    FailNth(0x63, false, 1);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);
    EXPECT_EQ(rk370().pixel_code, 2);
    EXPECT_EQ(DeviceSet(2), Found(20, 0));
    EXPECT_EQ(s.calibration_scans, 22);
}

TEST_F(Rk370xeCalibrationTest, AFailurePutsItsSetsBackAndKeepsItsEdgesApartFromTheRk350s) {
    auto& s = Ready(kRk370xeWord);
    Segment(0).response.per_gain = 1;  // never saturates
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    // The search for a gain gives up after 64 scans without saturation.
    EXPECT_EQ(s.calibration_scans, 64);
    ExpectSetsAsBefore();
    // The edges found before the failure stay in this driver's state, while the ADC sets are put
    // back and the RK350's edges remain empty.
    EXPECT_EQ(rk370().calibration.edges[1], (rk350::SegmentEdges{864, 1727, 1, 1}));
    EXPECT_EQ(rk350::g_rk350.calibration.edges[1], rk350::SegmentEdges{});
    EXPECT_EQ(Count(0x76, false), 0);
}

}  // namespace
}  // namespace tolmarix::testing
