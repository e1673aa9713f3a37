// The A6's calibration on the simulated scanner: the values it finds for a chosen sensor, what
// the device receives, the refused modes and each way a run fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drivers/a6/a6_calibration.h"
#include "tests/drivers/a6_calibration/a6_calibration_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using G = std::vector<uint8_t>;

struct ConvergeCase {
    const char* name;
    sim::SensorResponse sensor;
    int stripe_level;  // a grey stripe across the front (0: none)
    G group;           // gain, offset, bright, contrast stored
    int scans;
};

void PrintTo(const ConvergeCase& c, std::ostream* os) { *os << c.name; }

class A6Converges : public A6CalibrationTest, public ::testing::WithParamInterface<ConvergeCase> {};

// The sensor reads white as white_at_gain0 + per_gain × gain, clipped at 255; an offset byte of
// 128 + k lowers it by k, one of k raises it by k.
TEST_P(A6Converges, ToTheGainThatSaturatesRaisedBy3AndTheFirstOffsetThatReadsWhite) {
    const ConvergeCase& c = GetParam();
    auto& fw = Ready();
    fw.sensors[0] = c.sensor;
    if (c.stripe_level != 0) {
        auto sheet = sim::CalibrationSheet(100, 763);
        for (int y = 0; y < sheet->front.height; ++y)
            for (int x = 300; x < 320; ++x) sheet->front.at(x, y) = static_cast<uint8_t>(c.stripe_level);
        fw.sheet = sheet;
    }
    ASSERT_EQ(VQ_SetLineNumber(500), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    EXPECT_EQ(a6::A6_Calibrate(0, kNoDirection, 1), TOLMARIX_OK);
    EXPECT_EQ(Group(0), c.group);
    EXPECT_EQ(StoredGroup(0), c.group);
    EXPECT_EQ(Group(1), Factory(1));
    EXPECT_EQ(fw.calibration_scans, c.scans);
    EXPECT_EQ(device().calibration_saves, 1);
    EXPECT_EQ(Thresholds(), G({170, 170}));
    EXPECT_EQ(device().line_number, 500);
    EXPECT_EQ(device().pixel_size, 1);
    // The edges at the sheet's first and last column.
    EXPECT_EQ(driver().family.calibration_edges.side[0].start, 100);
    EXPECT_EQ(driver().family.calibration_edges.side[0].end, 763);
}

// Scans: the gain trials up to the one that passes, then the offsets from 255 down (and from 0
// up) to the one that passes.
INSTANTIATE_TEST_SUITE_P(
    Sensors, A6Converges,
    ::testing::Values(
        // White at 155 + 5g: gain 20 saturates; at 23 white reads 270, offset 128 + 15.
        ConvergeCase{"Default", {155, 5, 1}, 0, {23, 143, 0, 120}, 21 + 113},
        ConvergeCase{"GainFoundAt10IsStoredAs13", {155, 10, 1}, 0, {13, 158, 0, 120}, 11 + 98},
        ConvergeCase{"WhiteFromGain0", {300, 5, 1}, 0, {3, 188, 0, 120}, 1 + 68},
        ConvergeCase{"GainFoundAt63IsStoredAs66", {129, 2, 1}, 0, {66, 134, 0, 120}, 64 + 122},
        // The stripe reads 129 at gain 23: only offset 126 of the lower range brings it to 255.
        ConvergeCase{"OffsetFromTheLowerRange", {155, 5, 1}, 122, {23, 126, 0, 120},
                     21 + 128 + 127}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(A6CalibrationTest, AWholeRunSendsTheA6sSequenceAndStoresTheResultWith76And71) {
    auto& fw = Ready();
    fw.sensors[0].white_at_gain0 = 400;  // white from gain 0 and offset 255 on
    EXPECT_EQ(VQ_Calibration(5), TOLMARIX_OK);  // mode 0, direction 1, eject
    EXPECT_EQ(fw.calibration_scans, 2);
    const std::string scan = In(0x85, 2, 0xAAAA, 0x5555);
    const std::string sheet = In(0x51, 4);
    EXPECT_THAT(Seen(),
                ElementsAre(In(0x52, 16), Out(0x65, 9, 0xB401), Out(0xC2), Pause(100), sheet,
                            In(0x56, 1), Out(0x63, 0), In(0x55, 2), Out(0x62, 32),
                            In(0x52, 16), Out(0x65, 9, 0xB401),  // the motor speed once more
                            In(0x52, 16),                        // side 0's saved group
                            sheet, In(0x52, 16), Out(0x64, 0x4001, 0xAAAA), Out(0x71),
                            sheet, Out(0x60, 0x0000, 0x0078), scan,   // gain 0
                            sheet, Out(0x60, 0x03FF, 0x0078), scan,   // gain 3, offset 255
                            Out(0x60, 0x03FF, 0x0078), Out(0x71), Out(0x76), Out(0x71),
                            sheet, Out(0x72, 0, 0), Pause(500), Out(0x62, 6000), Out(0x63, 0)));
    EXPECT_EQ(StoredGroup(0), G({3, 255, 0, 120}));
}

TEST_F(A6CalibrationTest, ModesOtherThan0And2AreRefusedWith8AndNothingSent) {
    Ready();
    for (const uint32_t mode : {1u, 3u, 4u, 0xFFFFFFFFu}) {
        EXPECT_EQ(a6::A6_Calibrate(mode, 1, 1), TOLMARIX_OUT_OF_RANGE) << mode;
        EXPECT_TRUE(bus.transcript().empty()) << mode;
    }
    g_motorRunning = 1;
    EXPECT_EQ(a6::A6_Calibrate(1, 1, 1), TOLMARIX_MOTOR_RUNNING);
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(a6::A6_Calibrate(1, 1, 1), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(bus.transcript().empty());
}

TEST_F(A6CalibrationTest, WithoutASheetAtTheStartNothingIsChangedButTheRunStillCloses) {
    auto& fw = Ready();
    fw.state.status = 0x3;
    EXPECT_EQ(a6::A6_Calibrate(2, 1, 1), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xB401), Out(0xC2), Pause(100),
                                    In(0x51, 4), In(0x51, 4), Pause(500)));
    EXPECT_EQ(fw.calibration_scans, 0);
}

TEST_F(A6CalibrationTest, VQ_CalibrationNewAnswers7WithNothingSentBeforeAPtw5WasOpened) {
    Ready();
    EXPECT_EQ(VQ_CalibrationNew(1, kNoDirection, 1), TOLMARIX_NOT_SUPPORTED);
    EXPECT_TRUE(bus.transcript().empty());
}

TEST_F(A6CalibrationTest, VQ_CalibrationNewRunsThePtw5sCalibrationOnceAPtw5WasOpened) {
    Attach(0xD105);
    bus.device(0).set_model(std::make_shared<sim::Ptw5Scanner>(0xBA, 0x00));
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    ASSERT_EQ(g_modelCode, 7);
    auto& fw = Ready();
    ASSERT_EQ(g_modelCode, 8);
    fw.calibration_sides = 2;  // the PTW5's calibration reads both sides
    EXPECT_EQ(VQ_CalibrationNew(1, kNoDirection, 1), TOLMARIX_OK);
    // The PTW5's procedure and values: its scan-mode table and 100 ms before the search, the
    // edges 2 columns inside the sheet, no gain raise, offsets stored without request 0x76.
    const auto seen = Seen();
    EXPECT_NE(std::find(seen.begin(), seen.end(), Pause(100)), seen.end());
    EXPECT_EQ(Count(0xB5, false), 1);
    EXPECT_EQ(Group(0), G({20, 128, 0, 120}));
    EXPECT_EQ(device().calibration_saves, 0);
    EXPECT_EQ(Thresholds(), FactoryThresholds());
}

}  // namespace
}  // namespace tolmarix::testing
