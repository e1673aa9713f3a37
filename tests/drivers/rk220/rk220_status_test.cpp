// The RK220's status report, paper and sensor bits, infrared sensors, LED, eject and reject.
#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_status.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;

// Puts words into the simulated RK220's state, calls the driver and checks the answer, the
// caller's output word and the requests in the transcript. OpenRk220() has to come before the
// calls, because it hands out the simulated device they work on. FailNth() then makes one request
// fail, picked by code, direction (true for a read from the device) and count. Status, infrared
// and LED calls work with the scanner off, while eject and reject send nothing until it is on.
class Rk220Status : public testing::Rk220Test {};

// One device word and the three words derived from it. The report inverts bits 0-3 and copies bits
// 4-8, 12, 13 and 15-19; paper keeps bits 4-8; sensors keeps bits 4-8 and 15-19. For 0x00003A05
// the low digit 5 turns into A, 0x3000 is kept and 0xA00 is dropped, which gives 0x300A.
struct StatusCase {
    uint32_t device;
    uint32_t report, paper, sensors;
};

TEST_F(Rk220Status, ReportsInvertTheFlagsAndCopyTheSensorBits) {
    const StatusCase cases[] = {
        {0x00000000, 0x0000000F, 0x000, 0x00000},
        {0xFFFFFFFF, 0x000FB1F0, 0x1F0, 0xF81F0},
        {0x00000030, 0x0000003F, 0x030, 0x00030},
        {0x00018000, 0x0001800F, 0x000, 0x18000},
        {0x0000000F, 0x00000000, 0x000, 0x00000},  // an idle device
        {0x00003A05, 0x0000300A, 0x000, 0x00000},  // bits 9-11 are not reported
    };
    auto& fw = OpenRk220();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.device);
        fw.state.status = c.device;
        uint32_t report = 0, paper = 0, sensors = 0;
        EXPECT_EQ(VQ_GetStatus(&report), TOLMARIX_OK);
        EXPECT_EQ(report, c.report);
        EXPECT_EQ(rk220::RK220_ReadPaperSensors(&paper), TOLMARIX_OK);
        EXPECT_EQ(paper, c.paper);
        EXPECT_EQ(rk220::RK220_ReadSensorBits(&sensors), TOLMARIX_OK);
        EXPECT_EQ(sensors, c.sensors);
    }
    // Three calls with one request each, so the six cases leave 18 requests.
    EXPECT_EQ(Seen().size(), 3 * std::size(cases));
}

TEST_F(Rk220Status, FailedReadClearsTheReportButLeavesTheSensorWords) {
    OpenRk220();
    uint32_t report = 0x1234, paper = 0x1234, sensors = 0x1234;
    // A failure hits one request and is then used up, so it is armed again before each call; the
    // second RK220_KM_IsDevice() below succeeds for that reason.
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_GetStatus(&report), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(report, 0u);
    FailNth(0x51, true, 1);
    EXPECT_EQ(rk220::RK220_ReadPaperSensors(&paper), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(paper, 0x1234u);
    FailNth(0x51, true, 1);
    EXPECT_EQ(rk220::RK220_ReadSensorBits(&sensors), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(sensors, 0x1234u);
    FailNth(0x51, true, 1);
    EXPECT_EQ(rk220::RK220_KM_IsDevice(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk220::RK220_KM_IsDevice(), TOLMARIX_OK);
}

TEST_F(Rk220Status, StatusNeedsNoScannerOn) {
    OpenRk220();
    ASSERT_EQ(g_scannerOn, 0);
    uint32_t word = 0;
    EXPECT_EQ(VQ_GetStatus(&word), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetIRSensorStatus(&word), TOLMARIX_OK);
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
}

TEST_F(Rk220Status, InfraredReportKeepsTheFiveSensorFlags) {
    auto& fw = OpenRk220();
    uint32_t sensors = 0;
    // 0x35 is binary 110101: bit 5 lies above the five flags and falls away, which leaves 10101,
    // or 0x15.
    for (const auto& [device, report] : {std::pair{0xFFFFFFFFu, 0x1Fu}, std::pair{0x35u, 0x15u},
                                         std::pair{0u, 0u}}) {
        fw.state.ir_sensor_status = device;
        EXPECT_EQ(VQ_GetIRSensorStatus(&sensors), TOLMARIX_OK);
        EXPECT_EQ(sensors, report);
    }
    EXPECT_THAT(Seen(), ElementsAre(In(0x49, 4), In(0x49, 4), In(0x49, 4)));

    sensors = 0x1F;
    FailNth(0x49, true, 1);
    EXPECT_EQ(VQ_GetIRSensorStatus(&sensors), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(sensors, 0u);
}

TEST_F(Rk220Status, LedSwitchesWithTheLampStatesOfRequest0x83) {
    auto& fw = OpenRk220();
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(fw.state.led, 0x3F);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_EQ(fw.state.led, 0x0F);
    // The low four bits are set in each value sent, so 0x20 travels as 0x2F.
    EXPECT_EQ(rk220::RK220_SetLed(0x20), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x83, 0x3F), Out(0x83, 0x0F), Out(0x83, 0x2F)));
    FailNth(0x83, false, 1);
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_DEVICE_ERROR);
}

struct SheetCase {
    const char* name;
    int (*call)(uint32_t);
    uint16_t mode;
};

std::ostream& operator<<(std::ostream& os, const SheetCase& c) { return os << c.name; }

class Rk220Sheet : public testing::Rk220Test, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(Rk220Sheet, NeedsTheScannerOnAndTheMotorStill) {
    const SheetCase& c = GetParam();
    OpenRk220();
    EXPECT_EQ(c.call(5), TOLMARIX_SCANNER_OFF);
    ScannerOn();
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    // VQ_MotorStart() has sent its own requests; with those still listed, the empty transcript
    // below could not show that the refused call sent nothing.
    bus.clear_transcript();
    EXPECT_EQ(c.call(5), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_P(Rk220Sheet, SendsItsModeWithTheValueInItsByteField) {
    const SheetCase& c = GetParam();
    auto& fw = OpenRk220();
    ScannerOn();
    EXPECT_EQ(c.call(5), TOLMARIX_OK);
    EXPECT_EQ(c.call(300), TOLMARIX_OK);  // 300 travels as 44
    EXPECT_THAT(Seen(), ElementsAre(Out(0x72, c.mode, 5), Out(0x72, c.mode, 44)));
    // Both calls use request 0x72, so a reject is recorded in ejects too and differs by its value.
    ASSERT_EQ(fw.state.ejects.size(), 2u);
    EXPECT_EQ(fw.state.ejects[0].value, c.mode);

    FailNth(0x72, false, 1);
    EXPECT_EQ(c.call(5), TOLMARIX_DEVICE_ERROR);
}

INSTANTIATE_TEST_SUITE_P(EjectAndReject, Rk220Sheet,
                         ::testing::Values(SheetCase{"eject", VQ_Eject, 0},
                                           SheetCase{"reject", VQ_Reject, 1}));

}  // namespace
}  // namespace tolmarix
