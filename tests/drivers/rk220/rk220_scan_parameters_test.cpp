// The RK220's pixel data size, line number, motor direction and feed motor, and the flash
// transfers no export reaches.
#include <numeric>

#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_scan_parameters.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;

class Rk220ScanParameters : public testing::Rk220Test {};

TEST_F(Rk220ScanParameters, PixelDataSizeSendsTheCodeOfTheDepthAndEightBitsForAnyOther) {
    // Depth 1 has code 2, depth 4 has code 1 and depth 8 has code 0. The values 0, 24 and 2 have
    // no code of their own and are sent as 0 without an error.
    const std::pair<uint32_t, uint8_t> cases[] = {{1, 2}, {4, 1}, {8, 0}, {0, 0}, {24, 0}, {2, 0}};
    auto& fw = OpenRk220();
    for (const auto& [bits, code] : cases) {
        SCOPED_TRACE(bits);
        bus.clear_transcript();
        EXPECT_EQ(VQ_SetPixelDataSize(bits), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(0x63, code)));
        EXPECT_EQ(fw.state.pixel_size, code);
        EXPECT_EQ(driver().pixel_format, code);
    }
    // The loop ends with code 0 in the cache. Depth 1 would make it 2, so the 0 checked below
    // shows that a refused request leaves the cache alone.
    FailNth(0x63, false, 1);
    EXPECT_EQ(VQ_SetPixelDataSize(1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().pixel_format, 0);
}

TEST_F(Rk220ScanParameters, PixelDataSizeReadBackRestoresWhatWasSaved) {
    OpenRk220();
    for (const uint32_t bits : {8u, 4u, 1u}) {
        SCOPED_TRACE(bits);
        ASSERT_EQ(VQ_SetPixelDataSize(bits), TOLMARIX_OK);
        uint32_t saved = 0;
        ASSERT_EQ(VQ_GetPixelDataSize(&saved), TOLMARIX_OK);
        EXPECT_EQ(saved, bits);
        const uint8_t code = driver().pixel_format;
        // Moves to eight bits in between, so that the restore has something to undo. For four bits
        // the cached code goes from 1 to 0 and back to 1.
        ASSERT_EQ(VQ_SetPixelDataSize(8), TOLMARIX_OK);
        ASSERT_EQ(VQ_SetPixelDataSize(saved), TOLMARIX_OK);
        EXPECT_EQ(driver().pixel_format, code);
    }
}

TEST_F(Rk220ScanParameters, PixelDataSizeReadTakesTheDevicesCodeIntoTheCache) {
    auto& fw = OpenRk220();
    // Sets the code in the device without the driver. The read must turn 1 into four bits and also
    // bring the cache into line, unlike the line number read, which leaves its cache.
    fw.state.pixel_size = 1;
    uint32_t bits = 0;
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_OK);
    EXPECT_EQ(bits, 4u);
    EXPECT_EQ(driver().pixel_format, 1);
    EXPECT_THAT(Seen(), ElementsAre(In(0x56, 1)));
}

TEST_F(Rk220ScanParameters, PixelDataSizeCodeWithoutADepthIsAFailedRead) {
    auto& fw = OpenRk220();
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    // Code 3 belongs to none of the three depths. The read fails although the transfer worked, and
    // neither the caller's value nor the cached code 1 is touched. A failed transfer gives the
    // caller the same result.
    fw.state.pixel_size = 3;
    uint32_t bits = 99;
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(bits, 99u);
    EXPECT_EQ(driver().pixel_format, 1);

    FailNth(0x56, true, 1);
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(bits, 99u);
}

TEST_F(Rk220ScanParameters, LineNumberTravelsAndIsCachedAsItsLow16Bits) {
    auto& fw = OpenRk220();
    // 70000 - 65536 = 4464, and that is what is sent and cached. Zero is accepted like any other
    // count, and a refused request leaves the cached 4464 in place.
    EXPECT_EQ(VQ_SetLineNumber(70000), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetLineNumber(0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x62, 4464), Out(0x62, 0)));
    EXPECT_EQ(driver().line_number, 0);
    EXPECT_EQ(VQ_SetLineNumber(70000), TOLMARIX_OK);
    EXPECT_EQ(driver().line_number, 4464);
    EXPECT_EQ(fw.state.line_number, 4464);
    FailNth(0x62, false, 1);
    EXPECT_EQ(VQ_SetLineNumber(64), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().line_number, 4464);
}

TEST_F(Rk220ScanParameters, LineNumberReadLeavesTheCache) {
    auto& fw = OpenRk220();
    // The device's count now differs from the cached 9999. The cache has to survive the read
    // because it is the value the next open sends.
    fw.state.line_number = 1234;
    uint32_t lines = 0;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 1234u);
    EXPECT_EQ(driver().line_number, 9999);
    EXPECT_THAT(Seen(), ElementsAre(In(0x55, 2)));
    FailNth(0x55, true, 1);
    lines = 7;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lines, 7u);
}

// Direction 3 has bit 0 set, so the low byte of 0xFF01 is 1, while the cache keeps the whole 3.
// The speed 0x0D48 and LED 255 come from the block read. The getter answers the device's 1 and
// does not replace the cached 3.
TEST_F(Rk220ScanParameters, MotorDirectionSendsBitZeroWithTheDevicesSpeedAndLed) {
    auto& fw = OpenRk220(0x88, 0);
    EXPECT_EQ(VQ_SetMotorDir(3), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 0x0D48, 0xFF01)));
    EXPECT_EQ(driver().adc.Scan_motor_dir, 3);
    EXPECT_EQ(fw.state.saves, 2);  // the open's: the direction is not stored

    bus.clear_transcript();
    uint32_t dir = 9;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 1u);
    EXPECT_EQ(driver().adc.Scan_motor_dir, 3);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
}

// The direction shares its request with speed and LED, so a failed block read leaves nothing to
// send with it. The cache keeps the 1 of the open, and the getter leaves the caller's 9 as it was.
TEST_F(Rk220ScanParameters, MotorDirectionWithoutTheBlockSendsNothing) {
    OpenRk220();
    FailNth(0x52, true, 1);
    EXPECT_EQ(VQ_SetMotorDir(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
    EXPECT_EQ(driver().adc.Scan_motor_dir, 1);
    FailNth(0x52, true, 1);
    uint32_t dir = 9;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(dir, 9u);
}

TEST_F(Rk220ScanParameters, MotorStopNeedsTheScannerOnAndAlwaysClearsTheFlag) {
    OpenRk220();
    // The scanner flag is checked before anything is sent, so an open device that is not switched
    // on gets no stop request.
    EXPECT_EQ(rk220::RK220_MotorStop(), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
    ScannerOn();
    // The motor is started so that there is a running flag to clear. The stop then fails on
    // request 0x82, and the flag must drop to 0 all the same.
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    FailNth(0x82, false, 1);
    EXPECT_EQ(rk220::RK220_MotorStop(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(Rk220ScanParameters, MotorStartSetsTheFlagBeforeItsRequest) {
    auto& fw = OpenRk220();
    EXPECT_EQ(rk220::RK220_MotorStart(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(rk220::RK220_MotorGo(30), TOLMARIX_SCANNER_OFF);
    ScannerOn();
    FailNth(0x81, false, 1);
    // The flag goes up before the request is made and stays up when it fails. The next start
    // therefore answers OK from the flag alone, and the transcript holds a single 0x81.
    EXPECT_EQ(rk220::RK220_MotorStart(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_EQ(rk220::RK220_MotorStart(), TOLMARIX_OK);  // already running: nothing sent
    EXPECT_EQ(rk220::RK220_MotorGo(30), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x81), Out(0x80, 30)));
    EXPECT_THAT(fw.state.motor_go, ElementsAre(30));
}

TEST_F(Rk220ScanParameters, ScanWidthIsCachedFromTheDeviceAndOnSuccess) {
    auto& fw = OpenRk220();
    // The low 16 bits of 0x10864 are 0x0864, and both the device and the cache take that value.
    // Reading the width refreshes the cache, and a refused write leaves it at the 1728 read last.
    EXPECT_EQ(rk220::RK220_SetScanWidth(0x10864), TOLMARIX_OK);
    EXPECT_EQ(fw.state.scan_width, 0x0864);
    EXPECT_EQ(driver().scan_width, 0x0864);
    fw.state.scan_width = 1728;
    uint32_t width = 0;
    EXPECT_EQ(rk220::RK220_GetScanWidth(&width), TOLMARIX_OK);
    EXPECT_EQ(width, 1728u);
    EXPECT_EQ(driver().scan_width, 1728);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x73, 0x0864), In(0xA0, 2)));
    FailNth(0x73, false, 1);
    EXPECT_EQ(rk220::RK220_SetScanWidth(864), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().scan_width, 1728);
}

TEST_F(Rk220ScanParameters, FlashWriteSendsTheAnnouncedLengthAndProgramsIt) {
    auto& fw = OpenRk220();
    std::vector<uint8_t> data(300);
    // The byte counter wraps after 255, so bytes 256 to 299 start again from 0.
    std::iota(data.begin(), data.end(), uint8_t{0});
    // The buffer is longer than the length given, and the first 256 bytes alone are sent. Address
    // 0x70000 is split into low word 0x0000 and high word 0x0007, and the length into 256 and 0.
    EXPECT_EQ(rk220::RK220_KM_FlashWrite(data, 0x70000, 256), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0x92, 256, 0),
                                    Out(0x97, 256, 0)));
    const auto flash = fw.state.memory.flash.begin() + 0x70000;
    EXPECT_EQ(std::vector<uint8_t>(flash, flash + 256),
              std::vector<uint8_t>(data.begin(), data.begin() + 256));
    EXPECT_EQ(fw.state.memory.programs, 1);
}

// The length is one more than the 16 bytes of the buffer. Both calls check this before the address
// request, so the device sees nothing and no byte outside the buffer is read or written.
TEST_F(Rk220ScanParameters, FlashTransfersRefuseABufferShorterThanTheLength) {
    OpenRk220();
    std::vector<uint8_t> data(16);
    EXPECT_EQ(rk220::RK220_KM_FlashWrite(data, 0, 17), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rk220::RK220_KM_FlashRead(data, 0, 17), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Rk220ScanParameters, FlashReadLoadsTheBufferAndReadsItsBytes) {
    auto& fw = OpenRk220();
    // The largest value is 63 * 3 = 189, so no byte wraps and all 64 differ. A shifted or repeated
    // byte in the result would show.
    for (uint32_t i = 0; i < 64; ++i) fw.state.memory.flash[0x50000 + i] = static_cast<uint8_t>(i * 3);
    std::vector<uint8_t> data(64);
    EXPECT_EQ(rk220::RK220_KM_FlashRead(data, 0x50000, 64), TOLMARIX_OK);
    // The order is address, then the load of the device's buffer, then the transfer. The load has
    // to succeed, since a failure of 0xB4 makes the whole read fail.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0005), Out(0xB4, 64, 0), Out(0x9A, 64, 0)));
    EXPECT_EQ(data, std::vector<uint8_t>(fw.state.memory.flash.begin() + 0x50000,
                                         fw.state.memory.flash.begin() + 0x50040));
    FailNth(0xB4, false, 1);
    EXPECT_EQ(rk220::RK220_KM_FlashRead(data, 0x50000, 64), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
