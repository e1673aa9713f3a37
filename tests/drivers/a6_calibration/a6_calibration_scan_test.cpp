// The A6's calibration scan and its block reader, and the two operations beside the calibration
// that no export reaches: the sensor-line dump and request 0x99.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/command_set2.h"
#include "drivers/a6/a6_calibration.h"
#include "tests/drivers/a6_calibration/a6_calibration_fixture.h"

namespace tolmarix::testing {
namespace {

// Puts a patterned sheet into the simulated scanner and compares the images that reach the host
// with it pixel by pixel. Patterned sets up the device and the sheet and empties the transcript, a
// test then calls the scan or the block reader, and Shows judges the result. The sensor-line dump
// and request 0x99 need no pattern and run on the plain fixture. Their failure cases switch the
// scanner off or arm a fault before the call, then check the answer.
constexpr int32_t kWidth = 864;

class A6CalibrationScan : public A6CalibrationTest {
protected:
    // A 32-row sheet of distinct pixels on both faces, and ADC groups under which the sensors
    // pass every pixel on as it is (gain 20 reads white as 255, offset 0 adds nothing).
    sim::A6Scanner& Patterned(int sides) {
        auto& fw = Ready();
        auto sheet = sim::CalibrationSheet(0, kWidth - 1, 0, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The front holds 20 to 219 and the back 30 to 219, so a 0 in an image can only be
                // a pixel that never arrived. The different steps per row and column make a
                // turned, mirrored or swapped side fail the comparison.
                sheet->front.at(x, y) = static_cast<uint8_t>(20 + (x + 3 * y) % 200);
                sheet->back.at(x, y) = static_cast<uint8_t>(30 + (2 * x + y) % 190);
            }
        fw.sheet = sheet;
        for (size_t side = 0; side < 2; ++side) {
            fw.state.current.adc[side * 4] = 20;
            fw.state.current.adc[side * 4 + 1] = 0;
        }
        fw.calibration_sides = sides;
        // EXPECT rather than ASSERT, since ASSERT macros return without a value and this method
        // returns a reference. The call comes before the transcript is cleared, so its traffic
        // stays out of what a test sees.
        EXPECT_EQ(VQ_SetLineNumber(32), TOLMARIX_OK);
        bus.clear_transcript();
        return fw;
    }
    // The size is checked first, so the loop can't read past an image that came out smaller. Rows
    // are taken to lie kWidth bytes apart, without padding.
    static bool Shows(const ScanImage& image, const sim::SheetFace& face) {
        if (image.width != kWidth || image.height != 32 || image.bits != 8) return false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (image.data[y * kWidth + x] != face.at(x, y)) return false;
        return true;
    }
    ptw5::CalibrationImages images;
};

TEST_F(A6CalibrationScan, BothSidesComeUprightFromTheTurnedFrontAndTheFlippedBack) {
    auto& fw = Patterned(2);
    EXPECT_EQ(a6::A6_CalibrationScan(driver().family, images, 2), TOLMARIX_OK);
    EXPECT_TRUE(Shows(images.side[0], fw.sheet->front));
    EXPECT_TRUE(Shows(images.side[1], fw.sheet->back));
    EXPECT_THAT(Sent(), ::testing::ElementsAre(In(0x85, 2, 0xAAAA, 0x5555)));
}

TEST_F(A6CalibrationScan, Mode0ReadsTheFrontAloneFromOneSidedTransfers) {
    auto& fw = Patterned(1);
    EXPECT_EQ(a6::A6_CalibrationScan(driver().family, images, 0), TOLMARIX_OK);
    EXPECT_TRUE(Shows(images.side[0], fw.sheet->front));
    EXPECT_EQ(bus.device(0).queued(bus.device(0).pipe_of(0x82)), 0u);  // read whole, none left
}

// An unknown mode is no error to the scan itself; A6_Calibrate is what refuses it. A switched-off
// scanner gives the device error here, not the scanner-off answer of the dump and request 0x99.
TEST_F(A6CalibrationScan, OtherModesSendNothingAndASwitchedOffScannerFails) {
    Patterned(1);
    EXPECT_EQ(a6::A6_CalibrationScan(driver().family, images, 3), TOLMARIX_OK);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(a6::A6_CalibrationScan(driver().family, images, 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(A6CalibrationScan, AReadThatFailsPartWayHandsOverWhatArrivedAndAnswers0) {
    Patterned(1);
    // A6_CalibrationScan is given empty images in the other tests, but the block reader called on
    // its own gets them prepared.
    ASSERT_TRUE(images.prepare(kWidth, 32));
    uint16_t reply = 0;
    ASSERT_EQ(Cmd2_StartCalibrationScan(1, reply), 1);
    sim::Fault fault;
    fault.match.op = sim::Op::Read;
    fault.action = sim::FaultAction::PartialFail;
    fault.bytes = 2 + 5 * kWidth;  // the status bytes and five lines
    bus.inject(fault);
    EXPECT_EQ(a6::A6_ReadCalibBlocks(driver().family, images, false), 0);
    const ScanImage& front = images.side[0];
    EXPECT_EQ(front.height, 32);
    // Turned by 180 degrees: the five lines that came end the record, the cleared rest leads.
    EXPECT_EQ(front.data[0], 0);
    // Of 32 lines the first five to arrive land in rows 31 down to 27, so row 26 is the last
    // cleared one.
    EXPECT_EQ(front.data[26 * kWidth], 0);
    EXPECT_NE(front.data[27 * kWidth + 5], 0);
}

TEST_F(A6CalibrationTest, TheSensorLineDumpWritesEachPixelAsADecimalLine) {
    auto& fw = Ready();
    fw.state.sensor_line[0] = 0;
    fw.state.sensor_line[1] = 17;
    fw.state.sensor_line[2] = 255;
    const std::string path = dir.file("line.txt");
    EXPECT_EQ(a6::A6_DumpSensorLine(path.c_str(), 0x1234), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ::testing::ElementsAre(Out(0x8F, 0x1234)));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 864u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "17");
    EXPECT_EQ(lines[2], "255");
    EXPECT_EQ(lines[863], "128");
}

struct DumpFailure {
    const char* name;
    int status;
    bool missing_folder;
    void (*arrange)(A6CalibrationTest&);
};

void PrintTo(const DumpFailure& c, std::ostream* os) { *os << c.name; }

class A6SensorLineFailure : public A6CalibrationTest,
                            public ::testing::WithParamInterface<DumpFailure> {};

// The file may appear only once the pixels are in, so a failed request or read must not leave an
// empty one.
TEST_P(A6SensorLineFailure, LeavesNoFile) {
    Ready();
    GetParam().arrange(*this);
    const std::string path = dir.file(GetParam().missing_folder ? "none/line.txt" : "line.txt");
    EXPECT_EQ(a6::A6_DumpSensorLine(path.c_str(), 1), GetParam().status);
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, A6SensorLineFailure,
    ::testing::Values(
        DumpFailure{"ScannerOff", TOLMARIX_SCANNER_OFF, false,
                    [](A6CalibrationTest&) { ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK); }},
        DumpFailure{"RequestFails", TOLMARIX_DEVICE_ERROR, false,
                    [](A6CalibrationTest& t) { t.FailRequest(0x8F, false, 1); }},
        DumpFailure{"ReadFails", TOLMARIX_DEVICE_ERROR, false,
                    [](A6CalibrationTest& t) { t.FailReads(); }},
        DumpFailure{"FileCannotBeCreated", TOLMARIX_FILE_ERROR, true, [](A6CalibrationTest&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(A6CalibrationTest, Request99CarriesTheValueAndAnswersItsOutcome) {
    Ready();
    EXPECT_EQ(a6::A6_SendRequest99(0x55AA), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ::testing::ElementsAre(Out(0x99, 0x55AA)));
    FailRequest(0x99, false, 1);
    EXPECT_EQ(a6::A6_SendRequest99(1), TOLMARIX_DEVICE_ERROR);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(a6::A6_SendRequest99(1), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace tolmarix::testing
