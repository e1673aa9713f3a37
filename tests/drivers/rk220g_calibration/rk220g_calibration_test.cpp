// The RK220G's ADC calibration (VQ_Calibration, VQ_Calibration2 with kind 0) and its infrared
// sensitivity operations: the family's calibration with the RK220G's codes, and the shading
// correction switched off around it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/drivers/rk220g_calibration/rk220g_calibration_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::Adc4;
using testing::In;
using testing::Out;
using testing::SaturatingAt;
using Strings = std::vector<std::string>;

// The tests drive the exported calibration and sensitivity functions against a simulated scanner
// and judge them by the requests it received and the state it was left in. OpenGrey prepares the
// device with the shading switch at 1 and empties the transcript, so what Sent returns begins with
// the call under test. A calibration that gets past its sheet check is expected to leave the
// switch at 0, whether it succeeds or fails, while a refused one must leave it at 1.
class Rk220gCalibration : public testing::Rk220gCalibrationTest {};

// Value 0 written to selector 0, which is the switch in the first place of Gray9.
const std::string kCorrectionOff = Out(0x10, 0x0000, 0);

TEST_F(Rk220gCalibration, RefusesABadSideWith7AndAMissingSheetWith16) {
    auto& s = OpenGrey();
    EXPECT_EQ(VQ_Calibration(4), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_NOT_SUPPORTED);
    // Clears status bits 4 to 8, so the sheet is gone while the scan position bit 0x08 set by
    // OpenGrey stays.
    s.state.status &= ~0x1F0u;
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(1), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Sent(), Strings{In(0x51, 4)});
    EXPECT_EQ(GrayOptions()[0], 1) << "a refused calibration leaves the shading switch alone";
}

TEST_F(Rk220gCalibration, FindsTheFrontAndSwitchesShadingOffAfterTheConfigurationAndAtTheEnd) {
    auto& s = OpenGrey();
    // With a sensor that saturates at gain 20, the front gain must come out as 20 + 5 = 25.
    s.sensors[0] = SaturatingAt(20);
    ASSERT_EQ(VQ_Calibration(1), TOLMARIX_OK);
    EXPECT_EQ(Front()[0], 25) << "an odd version word takes the fine search: the gain found + 5";
    const Strings sent = Sent();
    // Once right after the configuration is written back (0x64 and its store), once last.
    ASSERT_EQ(std::count(sent.begin(), sent.end(), kCorrectionOff), 2);
    const auto first = std::find(sent.begin(), sent.end(), kCorrectionOff);
    // Stepping two entries back from the match is only valid if two exist, so this has to stop the
    // test first.
    ASSERT_GE(first - sent.begin(), 2);
    // The store lies between the two, at first - 1; rfind from position 0 matches at the start of
    // the string alone.
    EXPECT_EQ((first - 2)->rfind("OUT 64", 0), 0u) << *(first - 2);
    EXPECT_EQ(sent.back(), kCorrectionOff);
    EXPECT_EQ(GrayOptions()[0], 0);
}

// FailureCase and the fixture name each other, so one of them has to be declared ahead.
class Failures;

struct FailureCase {
    const char* name;
    int result;
    void (*arrange)(Failures&, sim::Rk220gScanner&);
};

// GoogleTest finds this through argument-dependent lookup and shows the case's name in its
// messages.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make the two helpers public, since the lambdas in the case table are not
// members of the fixture.
class Failures : public testing::Rk220gCalibrationTest,
                 public ::testing::WithParamInterface<FailureCase> {
public:
    using Rk220gCalibrationTest::FailNth;
    using Rk220gCalibrationTest::SheetGoneAtScan;
};

TEST_P(Failures, LeaveTheShadingSwitchOff) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    // Runs after the device is open, so a failure armed here cannot hit the opening requests, and
    // after the sensor is set, so a case can replace that sensor.
    GetParam().arrange(*this, s);
    EXPECT_EQ(VQ_Calibration(1), GetParam().result);
    EXPECT_EQ(Sent().back(), kCorrectionOff);
    EXPECT_EQ(GrayOptions()[0], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rk220gCalibration, Failures,
    ::testing::Values(
        FailureCase{"AdcValuesUnreadable", TOLMARIX_DEVICE_ERROR,
                    [](Failures& t, sim::Rk220gScanner&) { t.FailNth(0x52, true, 1); }},
        FailureCase{"NoGainSaturates", TOLMARIX_CALIBRATION_VALUE,
                    [](Failures&, sim::Rk220gScanner& s) { s.sensors[0] = testing::Flat(200); }},
        FailureCase{"GainScanFails", TOLMARIX_CALIBRATION_SEARCH,
                    [](Failures& t, sim::Rk220gScanner&) { t.FailNth(0xC3, true, 1); }},
        FailureCase{"SheetGone", TOLMARIX_NO_SHEET,
                    [](Failures& t, sim::Rk220gScanner&) { t.SheetGoneAtScan(3); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk220gCalibration, Calibration2OfKind0IsTheOrdinaryCalibration) {
    auto& s = OpenGrey();
    s.sensors[0] = SaturatingAt(20);
    s.sensors[1] = SaturatingAt(24);
    ASSERT_EQ(VQ_Calibration(3), TOLMARIX_OK);
    const Strings first = Sent();
    const Adc4 front = Front(), back = Back();
    // The first run changed the ADC values of both sides; the second must start from the same ones
    // for the transcripts to be comparable. The shading switch is not restored, so the match also
    // shows that the off request goes out when the switch is already 0.
    s.set_group(sim::rk220_block::kSide0, kFront);
    s.set_group(sim::rk220_block::kSide1, kBack);
    s.state.status |= testing::kSheetIn;
    bus.clear_transcript();
    ASSERT_EQ(VQ_Calibration2(3, 0), TOLMARIX_OK);
    EXPECT_EQ(Sent(), first);
    EXPECT_EQ(Front(), front);
    EXPECT_EQ(Back(), back);
}

// ---- infrared sensitivity --------------------------------------------------------------------

TEST_F(Rk220gCalibration, SensitivityOperationsReachTheDevice) {
    OpenGrey();
    // Only the low byte travels: 0x105 is expected on the bus as 0x05.
    EXPECT_EQ(VQ_UseSensitivity(0x105), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetSensitivity(7), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetUserSensitivity(1, 2, 3, 4, 0), TOLMARIX_OK);
    uint32_t words[30] = {};
    EXPECT_EQ(VQ_GetUserSensitivity(2, words), TOLMARIX_OK);
    EXPECT_EQ(VQ_IRSensorCalibration(9, 0), TOLMARIX_OK);
    const Strings sent = Sent();
    EXPECT_THAT(sent, Contains(Out(0xC6, 0x05, 0)));
    EXPECT_THAT(sent, Contains(Out(0xC7, 0x07, 0)));
    EXPECT_EQ(RequestsOf(0xC8, false).size(), 1u);
    EXPECT_EQ(RequestsOf(0xC8, true).size(), 1u);
    EXPECT_EQ(RequestsOf(0xC9, false).size(), 1u);
    EXPECT_EQ(grey().state.sensitivity, 9);
}

}  // namespace
}  // namespace tolmarix
