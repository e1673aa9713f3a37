// The simulated firmware of both command sets, driven through the library's request functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "device/command_set1.h"
#include "device/command_set2.h"
#include "support/firmware_fixture.h"

namespace tolmarix {
namespace {

using sim::Op;
using ::testing::ElementsAre;
using testing::Family;

class CommandSetFirmwareTest : public testing::FirmwareTest {};

TEST_F(CommandSetFirmwareTest, SaveStoresTheCurrentSettingsAndRestoreBringsThemBack) {
    Attach(Family::Rk220);
    ASSERT_EQ(Cmd1_WriteAdcConfig(1, 2, 3, 4), 1);
    ASSERT_EQ(Cmd1_SaveDefaultSetting(), 1);
    EXPECT_EQ(state().saves, 1);
    EXPECT_EQ(state().stored, state().current);

    // These values reach only the current settings. Loading the defaults must replace them with
    // the stored 1, 2, 3, 4, which the block read back then shows.
    ASSERT_EQ(Cmd1_WriteAdcConfig(9, 9, 9, 9), 1);
    ASSERT_EQ(Cmd1_LoadDefaultSetting(), 1);
    EXPECT_EQ(state().restores, 1);
    AdcParamBlock block;
    ASSERT_EQ(Cmd1_ReadAdcParamBlock(block), 1);
    EXPECT_EQ(block.Adc_rlevel, 1);
    EXPECT_EQ(block.Adc_threshold1, 4);

    // Changing the factory copy directly gives the factory load a recognisable value: byte 15 of
    // the block comes back as Led_bright. Loading it does not count as a save, so saves stays at
    // 1.
    state().factory.adc[15] = 0x80;
    ASSERT_EQ(Cmd1_LoadFactorySetting(), 1);
    ASSERT_EQ(Cmd1_ReadAdcParamBlock(block), 1);
    EXPECT_EQ(block.Led_bright, 0x80);
    EXPECT_EQ(block.Adc_rlevel, 0);
    EXPECT_EQ(state().saves, 1);
}

// One row of the table below: a request and a family whose firmware has no handler for it. The
// name labels a failure in the loop.
struct UnknownRequest {
    const char* name;
    Family family;
    std::function<int()> call;
};

TEST_F(CommandSetFirmwareTest, RequestsAFamilyDoesNotKnowFailLikeAStall) {
    uint32_t word = 0;
    std::array<uint8_t, 38> colour{};
    std::array<uint8_t, 44> table{};
    std::array<uint32_t, 30> sensitivity{};
    uint16_t length = 0;
    AdcParamBlock block;
    // The calls are stored here and run later in the loop, after the row's family is attached.
    // Some capture the locals above by reference, so those must be declared before the table and
    // outlive it.
    const UnknownRequest requests[] = {
        {"colour block on rk220", Family::Rk220, [&] { return Cmd1_ReadColorConfigBlock(colour); }},
        {"dc motor on rk220", Family::Rk220, [] { return Cmd1_DcMotorCalibration(); }},
        {"usb check on rk220", Family::Rk220, [] { return Cmd1_SendUsbCheck(1, 2); }},
        {"set 2 sensitivity on rk220", Family::Rk220, [] { return Cmd2_WriteUseSensitivity(0); }},
        {"grey option on colour", Family::Colour, [] { return Cmd1_WriteGrayOption(0, 1, 0); }},
        {"adc block on colour", Family::Colour, [&] { return Cmd1_ReadAdcParamBlock(block); }},
        {"scan colour on rk350", Family::Rk350, [] { return Cmd1_WriteScanColor(1); }},
        {"led side 1 on rk350", Family::Rk350, [] { return Cmd1_WriteColorLedSide1(1, 2, 3); }},
        {"sensitivity on rk350", Family::Rk350, [] { return Cmd1_WriteUseSensitivity(1); }},
        {"scan lines on set 2", Family::Set2, [&] { return Cmd1_ReadScanLines(word); }},
        {"scan end status word on set 2", Family::Set2, [&] { return Cmd1_ReadScanStatus(word); }},
        {"calibration start of set 1 on set 2", Family::Set2,
         [&] { return Cmd1_StartCalibrationScan(0, length); }},
        {"three-channel group on set 2", Family::Set2, [] { return Cmd1_WriteAdcParamCh0(1, 2, 3, 4); }},
        {"grey table on set 2", Family::Set2, [] { return Cmd1_WriteGrayTable({}); }},
        {"usb check on set 2", Family::Set2, [] { return Cmd1_EndUsbCheck(); }},
        {"set 1 sensitivity table on set 2", Family::Set2,
         [&] { return Cmd1_ReadUserSensitivity(0, sensitivity); }},
        {"table on set 2", Family::Set2, [&] { return Cmd1_ReadTableE0(table); }},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        // Attaching for each row makes the call go to that row's family and not to the one before.
        Attach(r.family);
        EXPECT_EQ(r.call(), 0);
        // The request reached the device, which refused it.
        ASSERT_FALSE(bus.events(Op::Control).empty());
        // A return of 0 alone could also mean that the library sent nothing. The failed event
        // shows that the device saw the request; the check before it is needed because back() has
        // no meaning on an empty list.
        EXPECT_FALSE(bus.events(Op::Control).back().ok);
    }
}

// Each part attaches another family and looks at where its firmware put the request: in the colour
// block, among the ejects or among the user sensitivities.
TEST_F(CommandSetFirmwareTest, SharedCodesMeanWhatTheFamilyMakesOfThem) {
    Attach(Family::Colour);
    ASSERT_EQ(Cmd1_WriteColorLedSide0(1, 2, 3), 1);
    ASSERT_EQ(Cmd1_WriteScanColor(5), 1);
    // The three LED values land in bytes 32 to 34 of the current colour block, in the order of the
    // arguments.
    EXPECT_THAT((std::array{scanner<sim::Rk220kScanner>().colour.block.current[32], scanner<sim::Rk220kScanner>().colour.block.current[33],
                            scanner<sim::Rk220kScanner>().colour.block.current[34]}),
                ElementsAre(1, 2, 3));
    EXPECT_EQ(scanner<sim::Rk220kScanner>().colour.scan_color, 5);

    Attach(Family::Rk350);
    ASSERT_EQ(Cmd1_WriteEjectLength(1, 500), 1);
    // The firmware keeps the request as it arrived, so the length of 500 is found in the index
    // field.
    ASSERT_EQ(state().ejects.size(), 1u);
    EXPECT_EQ(state().ejects[0].code, 0xF6);
    EXPECT_EQ(state().ejects[0].index, 500);

    Attach(Family::Rk220);
    ASSERT_EQ(Cmd1_WriteUserSensitivity1(1, 2, 3, 4), 1);
    ASSERT_EQ(state().user_sensitivity.size(), 1u);
    EXPECT_EQ(state().user_sensitivity[0].code, 0xCA);
}

TEST_F(CommandSetFirmwareTest, ScanStartsAreRecordedAndAnswerTheScanLength) {
    Attach(Family::Rk220);
    state().scan_length = 288;
    uint16_t length = 0;
    ASSERT_EQ(Cmd1_StartScan(1, 1, 0, 1), 1);
    // In command set 1 the plain start above hands back no length, while the calibration start
    // fills its last argument from the firmware's scan_length. In set 2 both starts do so.
    ASSERT_EQ(Cmd1_StartCalibrationScan(2, length), 1);
    EXPECT_EQ(length, 288);
    ASSERT_EQ(state().scans.size(), 2u);
    EXPECT_EQ(state().scans[0].value, 0x0007);
    EXPECT_FALSE(state().scans[0].calibration);
    EXPECT_EQ(state().scans[1].code, 0xC3);
    EXPECT_TRUE(state().scans[1].calibration);

    // Attaching again brings a new firmware state. That is why the scan count further down is 2
    // and not 4, and why scan_length has to be set again.
    Attach(Family::Set2);
    state().scan_length = 96;
    ASSERT_EQ(Cmd2_StartScan(0, 0, 0, 1, length), 1);
    EXPECT_EQ(length, 96);
    ASSERT_EQ(Cmd2_StartCalibrationScan(1, length), 1);
    ASSERT_EQ(state().scans.size(), 2u);
    EXPECT_FALSE(state().scans[0].calibration);
    EXPECT_TRUE(state().scans[1].calibration);
}

TEST_F(CommandSetFirmwareTest, SensorLineRequestQueuesOneLineOnTheBulkInPipe) {
    Attach(Family::Set2);
    // A rising pattern that wraps after 255 makes lost or shifted bytes show up in the comparison,
    // which a constant line would not.
    for (size_t i = 0; i < state().sensor_line.size(); ++i)
        state().sensor_line[i] = static_cast<uint8_t>(i);
    // The request itself carries no pixels; it makes the firmware put the line on the bulk pipe,
    // so it has to come before the read.
    ASSERT_EQ(Cmd2_Req8F(0), 1);
    std::vector<uint8_t> line(sim::kSensorLineBytes);
    ASSERT_EQ(Usb_BulkRead(line.data(), static_cast<uint32_t>(line.size())), 1);
    EXPECT_EQ(line, state().sensor_line);
    // queued() takes a pipe index, so the endpoint address 0x82 is translated first. Zero left
    // over proves that exactly one line was sent.
    EXPECT_EQ(device().queued(device().pipe_of(0x82)), 0u);
}

TEST_F(CommandSetFirmwareTest, BulkBytesTheDeviceDidNotAnnounceAreRefused) {
    Attach(Family::Rk220);
    const std::vector<uint8_t> bytes(16, 0x5A);
    // No buffer write has been announced yet, so the device refuses the data.
    EXPECT_EQ(Usb_BulkWrite(bytes.data(), 16), 0);
    // The announcement names the buffer and the byte count. Sending 16 bytes after announcing 8 is
    // refused, and a new announcement with the right count is made before the write goes through.
    ASSERT_EQ(Cmd1_BeginBufferWrite(2, 8), 1);
    EXPECT_EQ(Usb_BulkWrite(bytes.data(), 16), 0);
    ASSERT_EQ(Cmd1_BeginBufferWrite(2, 16), 1);
    EXPECT_EQ(Usb_BulkWrite(bytes.data(), 16), 1);
    EXPECT_EQ(state().memory.buffer[2], bytes);
}

TEST_F(CommandSetFirmwareTest, UsbCheckPassesOnlyWithTheAgreedValue) {
    Attach(Family::Colour);
    ASSERT_EQ(Cmd1_SendUsbCheck(kUsbCheckValue0, kUsbCheckValue1), 1);
    EXPECT_EQ(scanner<sim::Rk220kScanner>().colour.usb_check_passed, true);
    // With the two values swapped the request still succeeds. The outcome of the check is seen
    // only in the firmware's flag, which goes back to false.
    ASSERT_EQ(Cmd1_SendUsbCheck(kUsbCheckValue1, kUsbCheckValue0), 1);
    EXPECT_EQ(scanner<sim::Rk220kScanner>().colour.usb_check_passed, false);
}

}  // namespace
}  // namespace tolmarix
