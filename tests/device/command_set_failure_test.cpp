// What the request functions answer and store when the device is gone, a request stalls, or a
// reply comes short.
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

// Makes requests fail on a simulated bus and checks both the returned value and what is left in
// the caller's variables. A test attaches a device family, gives the device and the caller
// different values, arms a fault and then calls. A matching request uses the fault up, so the
// number of faults and the order of the calls matter. After a stall the readers fall into two
// groups: those that leave zero and those that keep the caller's value. A short reply counts as
// success.
class CommandSetFailureTest : public testing::FirmwareTest {
protected:
    // The next `times` requests of the code fail.
    void Stall(uint8_t code, bool in, int times = 1) {
        // The direction is part of the match because one code can serve both ways: 0xC4 writes the
        // density as OUT and reads it as IN.
        bus.inject({.match = {.op = Op::Control, .in = in, .request = code}, .times = times});
    }
    // The reply to the next matching IN request carries only `bytes` bytes. OUT requests are not
    // matched, since they have no reply to cut.
    void ShortReply(uint8_t code, uint32_t bytes) {
        bus.inject({.match = {.op = Op::Control, .in = true, .request = code},
                    .action = sim::FaultAction::Short,
                    .bytes = bytes});
    }
    // The codes in the order they were sent. A stalled request is listed too, which lets the tests
    // see where a sequence stopped.
    std::vector<uint8_t> Codes() {
        std::vector<uint8_t> codes;
        for (const auto& r : bus.requests()) codes.push_back(r.request);
        return codes;
    }
};

TEST_F(CommandSetFailureTest, WithTheDeviceGoneEveryKindOfRequestAnswersZeroAndSendsNothing) {
    Attach(Family::Rk220);
    device().unplug();
    uint32_t word = 0;
    uint8_t byte = 0;
    uint16_t length = 0;
    AdcParamBlock block;
    std::array<uint8_t, 24> serial{};
    // A sample of both command sets: a bare command, readers of a word, a byte and a buffer,
    // writers that send several requests, and scan and print starts.
    const std::function<int()> calls[] = {
        [] { return Cmd1_MotorStart(); },
        [&] { return Cmd1_ReadStatus(word); },
        [&] { return Cmd1_ReadFirmwareMajor(byte); },
        [&] { return Cmd1_ReadSerial(serial); },
        [&] { return Cmd1_WriteAdcParamBlock(block); },
        [] { return Cmd1_WriteGrayTable({}); },
        [&] { return Cmd2_StartCalibrationScan(0, length); },
        [&] { return Cmd2_ReadTphStatus(1, 300, 1, byte); },
    };
    // The index is printed because the calls have no names. A block writer must answer 0 as well,
    // not just the single requests.
    for (size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(calls[i](), 0) << i;
    EXPECT_TRUE(bus.events(Op::Control).empty());
}

struct WordReader {
    const char* name;
    Family family;
    uint8_t code;
    // Gives readers with different signatures one shape; those with a 16-bit result are widened in
    // a lambda.
    std::function<int(uint32_t&)> read;
};

// These readers write their out-value even when the request fails, so a caller that ignores the
// result sees 0 and not an old value.
TEST_F(CommandSetFailureTest, ReadersThatStoreAlwaysStoreZeroAfterAStall) {
    const WordReader readers[] = {
        {"status", Family::Rk220, 0x51, [](uint32_t& v) { return Cmd1_ReadStatus(v); }},
        {"scan status", Family::Colour, 0x4F, [](uint32_t& v) { return Cmd1_ReadScanStatus(v); }},
        {"ir status", Family::Rk220, 0x49, [](uint32_t& v) { return Cmd1_ReadIrSensorStatus(v); }},
        {"ir status 2", Family::Set2, 0x49, [](uint32_t& v) { return Cmd2_ReadIrSensorStatus(v); }},
        {"line number", Family::Rk220, 0x55, [](uint32_t& v) { return Cmd1_ReadLineNumber(v); }},
        {"scan lines", Family::Rk220, 0x89, [](uint32_t& v) { return Cmd1_ReadScanLines(v); }},
        {"buffer checksum", Family::Rk350, 0x43,
         [](uint32_t& v) { return Cmd1_ReadBufferChecksum(1, 6240, v); }},
        {"calibration scan", Family::Rk220, 0xC3,
         [](uint32_t& v) {
             // A non-zero start shows that the 0 in v was stored by the call and was not there
             // before.
             uint16_t n = 0xBEEF;
             const int ok = Cmd1_StartCalibrationScan(0, n);
             v = n;
             return ok;
         }},
        {"scan length", Family::Set2, 0x85,
         [](uint32_t& v) {
             uint16_t n = 0xBEEF;
             const int ok = Cmd2_StartScan(0, 0, 0, 1, n);
             v = n;
             return ok;
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        Attach(r.family);
        // The device holds non-zero words and the caller starts with another one, so a final 0 can
        // come from neither.
        state().status = state().scan_status = state().ir_sensor_status = 0x12345678;
        Stall(r.code, true);
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(r.read(value), 0);
        EXPECT_EQ(value, 0u);
    }
}

// The opposite rule to the test above: these readers touch the out-value only after a good reply,
// so the caller's earlier value survives a failure.
TEST_F(CommandSetFailureTest, ReadersThatStoreOnSuccessLeaveTheCallersValuesAfterAStall) {
    Attach(Family::Rk220);
    state().firmware_major = 0xE3;
    // Two stalls for each code, because 0x53 and 0x5B are each read by two functions below. With
    // one stall, Cmd1_ReadFirmwareMajor would succeed and store 0xE3.
    for (uint8_t code : {0x53, 0x50, 0x54, 0x88, 0x58, 0x52, 0x5B, 0xC8}) Stall(code, true, 2);

    uint8_t major4 = 0x77, major = 0x77, minor = 0x77, speed = 0x77, config = 0x77;
    uint32_t end_status = 0x77;
    EXPECT_EQ(Cmd1_ReadFirmwareMajor4(major4), 0);
    EXPECT_EQ(Cmd1_ReadFirmwareMajor(major), 0);
    EXPECT_EQ(Cmd1_ReadFirmwareMinor(minor), 0);
    EXPECT_EQ(Cmd1_ReadUsbSpeed(speed), 0);
    EXPECT_EQ(Cmd1_ReadScanEndStatus(end_status), 0);
    EXPECT_EQ(Cmd1_ReadAdcConfigByte(config), 0);
    EXPECT_THAT((std::array{major4, major, minor, speed, config}), ::testing::Each(0x77));
    EXPECT_EQ(end_status, 0x77u);

    AdcParamBlock block;
    block.Adc_gain0 = 9, block.Scan_motor_speed = 3400, block.Led_bright = 200;
    // The whole block is compared with a copy, so a partial update of a field not set above would
    // show as well.
    const AdcParamBlock before = block;
    EXPECT_EQ(Cmd1_ReadAdcParamBlock(block), 0);
    EXPECT_EQ(block, before);

    // A stored image must not be reported, nor rewritten, from a read that failed.
    std::array<uint32_t, 2> rom = {24, 260}, ram = {24, 90};
    EXPECT_EQ(Cmd1_ReadPrintImageInfo(rom, ram), 0);
    EXPECT_THAT(rom, ElementsAre(24u, 260u));
    EXPECT_THAT(ram, ElementsAre(24u, 90u));
    // Uses the second stall of 0x5B; the first went to Cmd1_ReadPrintImageInfo.
    uint32_t bytes_per_line = 24, lines = 260;
    EXPECT_EQ(Cmd1_ReadPrintImageInfo4(bytes_per_line, lines), 0);
    EXPECT_EQ(lines, 260u);

    std::array<uint32_t, 30> table;
    table.fill(5);
    EXPECT_EQ(Cmd1_ReadUserSensitivity(0, table), 0);
    EXPECT_THAT(table, ::testing::Each(5u));
}

// The same rule for replies that the Rk220 test does not cover: the colour block and scan colour,
// then the tables of command set 2. The stalls are armed after each Attach, for the family that is
// about to be called.
TEST_F(CommandSetFailureTest, BlockReadersOfTheOtherFamiliesLeaveTheCallersValuesAfterAStall) {
    Attach(Family::Colour);
    Stall(0xF0, true);
    Stall(0xCA, true);
    std::array<uint8_t, 38> colour;
    colour.fill(0x33);
    uint8_t mode = 6;
    EXPECT_EQ(Cmd1_ReadColorConfigBlock(colour), 0);
    EXPECT_EQ(Cmd1_ReadScanColor(mode), 0);
    EXPECT_THAT(colour, ::testing::Each(0x33));
    EXPECT_EQ(mode, 6);

    Attach(Family::Set2);
    Stall(0xD2, true);
    Stall(0xC6, true);
    std::array<uint32_t, 8> table;
    table.fill(5);
    std::array<uint8_t, 10> option;
    option.fill(0x44);
    EXPECT_EQ(Cmd2_ReadUserSensitivity(0, table), 0);
    EXPECT_EQ(Cmd2_ReadOptionC6(option), 0);
    EXPECT_THAT(table, ::testing::Each(5u));
    EXPECT_THAT(option, ::testing::Each(0x44));
}

// Here the caller's buffer does not survive a failure. The old 0xAA bytes must be gone and the
// device's own values must not appear, so the returned 0 is what tells a failed read from real
// zeros.
TEST_F(CommandSetFailureTest, InPlaceReadersHoldZerosAfterAStall) {
    Attach(Family::Rk220);
    state().serial.fill('S');
    state().density = 100;
    for (uint8_t code : {0x45, 0x10, 0x11, 0x56, 0xC4}) Stall(code, true);
    std::array<uint8_t, 24> serial;
    serial.fill(0xAA);
    std::array<uint8_t, 9> gray;
    gray.fill(0xAA);
    std::array<uint8_t, 16> levels;
    levels.fill(0xAA);
    uint8_t pixel = 0xAA, density = 0xAA;
    EXPECT_EQ(Cmd1_ReadSerial(serial), 0);
    EXPECT_EQ(Cmd1_ReadGrayOption(gray), 0);
    EXPECT_EQ(Cmd1_ReadGrayCalibration(levels), 0);
    EXPECT_EQ(Cmd1_ReadPixelDataSize(pixel), 0);
    EXPECT_EQ(Cmd1_ReadDensity(density), 0);
    EXPECT_THAT(serial, ::testing::Each(0));
    EXPECT_THAT(gray, ::testing::Each(0));
    EXPECT_THAT(levels, ::testing::Each(0));
    EXPECT_EQ(pixel, 0);
    EXPECT_EQ(density, 0);
}

TEST_F(CommandSetFailureTest, PrintWithStatusLeavesZeroWhenItFails) {
    Attach(Family::Set2);
    state().print_status = 1;
    uint8_t status = 0x55;
    EXPECT_EQ(Cmd2_ReadTphStatus(1, 300, 1, status), 1);
    EXPECT_EQ(status, 1);
    Stall(0x88, true);
    // Set again because the successful call left 1 here. The 0 below must come from the failed
    // call.
    status = 0x55;
    EXPECT_EQ(Cmd2_ReadTphStatus(1, 300, 1, status), 0);
    EXPECT_EQ(status, 0);
}

// A reply shorter than requested still answers 1, so the result alone does not prove that the
// later fields came from the device. They read as zero, whatever the caller had in them.
TEST_F(CommandSetFailureTest, AShortReplyCountsAsSuccessAndTheMissingBytesAreZero) {
    Attach(Family::Rk220);
    state().status = 0x12345678;
    state().firmware_major = 0xE3;
    state().major_tail = {0xCD, 0xEF, 0x01};
    state().current.adc.fill(0x42);
    state().print_geometry = {24, 260, 24, 90};

    ShortReply(0x51, 2);
    uint32_t status = 0xFFFFFFFF;
    EXPECT_EQ(Cmd1_ReadStatus(status), 1);
    // The word is little-endian: 0x12345678 travels as 78 56 34 12, and the first two bytes give
    // 0x5678. The upper half is cleared, not left at 0xFFFF.
    EXPECT_EQ(status, 0x5678u);

    ShortReply(0x53, 1);
    uint8_t major = 0;
    EXPECT_EQ(Cmd1_ReadFirmwareMajor4(major), 1);
    EXPECT_EQ(major, 0xE3);

    // 12 of the 16 bytes arrive. They hold the converter values; the motor speed, direction and
    // lamp brightness are in the last four. Those fields start at 1 so that their 0 is seen to be
    // stored.
    ShortReply(0x52, 12);
    AdcParamBlock block;
    block.Scan_motor_speed = 1, block.Scan_motor_dir = 1, block.Led_bright = 1;
    EXPECT_EQ(Cmd1_ReadAdcParamBlock(block), 1);
    EXPECT_EQ(block.Adc_threshold1, 0x42);
    EXPECT_EQ(block.Scan_motor_speed, 0);
    EXPECT_EQ(block.Scan_motor_dir, 0);
    EXPECT_EQ(block.Led_bright, 0);

    // The first 4 of 8 bytes carry the rom pair. The ram pair becomes 0, 0 although the device
    // holds 24, 90.
    ShortReply(0x5B, 4);
    std::array<uint32_t, 2> rom{}, ram = {1, 1};
    EXPECT_EQ(Cmd1_ReadPrintImageInfo(rom, ram), 1);
    EXPECT_THAT(rom, ElementsAre(24u, 260u));
    EXPECT_THAT(ram, ElementsAre(0u, 0u));
}

// The four reply bytes all differ, so taking the last byte (0x01) or another one in place of the
// first would be noticed.
TEST_F(CommandSetFailureTest, FirmwareMajorIsTheFirstByteOfTheLongReply) {
    Attach(Family::Rk220);
    state().firmware_major = 0xAB;
    state().major_tail = {0xCD, 0xEF, 0x01};
    uint8_t major = 0;
    EXPECT_EQ(Cmd1_ReadFirmwareMajor4(major), 1);
    EXPECT_EQ(major, 0xAB);
}

// After a failed group the remaining ones are not sent, so the device can be left with part of a
// block: here 0x60 was accepted while 0x64 and 0x65 never went out.
TEST_F(CommandSetFailureTest, BlockWritersStopAtTheFirstFailedGroup) {
    Attach(Family::Rk220);
    Stall(0x61, false);
    EXPECT_EQ(Cmd1_WriteAdcParamBlock({}), 0);
    EXPECT_THAT(Codes(), ElementsAre(0x60, 0x61));

    // Without this the codes of the first call would still be in the list compared below.
    bus.clear_transcript();
    Stall(0x60, false);
    EXPECT_EQ(Cmd1_WriteAdcParamBlockOld(1, 2, 3, 4, 5, 6, 7), 0);
    EXPECT_THAT(Codes(), ElementsAre(0x60));

    Attach(Family::Rk350);
    Stall(0xF3, false);
    EXPECT_EQ(Cmd1_WriteTriAdcParamBlock({}), 0);
    // Only 0xF4, the motor and lamp group, is left unsent.
    EXPECT_THAT(Codes(), ElementsAre(0xF0, 0xF1, 0xF2, 0xF3));
}

// Unlike the block writers, this one goes on after a failure and combines the results. A stall in
// the second group shows that later successes do not hide it, and one in the last group that the
// end counts too.
TEST_F(CommandSetFailureTest, GreyTableSendsAllFourGroupsButAnswersZeroWhenAnyFailed) {
    Attach(Family::Rk220);
    Stall(0x13, false);
    EXPECT_EQ(Cmd1_WriteGrayTable({}), 0);
    EXPECT_THAT(Codes(), ElementsAre(0x12, 0x13, 0x14, 0x15));

    bus.clear_transcript();
    Stall(0x15, false);
    EXPECT_EQ(Cmd1_WriteGrayTable({}), 0);
    EXPECT_THAT(Codes(), ElementsAre(0x12, 0x13, 0x14, 0x15));

    // Both stalls are used up, so the same call now succeeds; an earlier failure leaves nothing
    // behind.
    EXPECT_EQ(Cmd1_WriteGrayTable({}), 1);
}

}  // namespace
}  // namespace tolmarix
