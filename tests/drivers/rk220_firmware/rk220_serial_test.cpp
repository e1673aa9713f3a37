// The RK220's serial number, and the reset and use-hold operations no export reaches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_serial.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;

// Moves the 24-byte serial number to and from the simulated scanner and checks the chunks sent,
// the bytes stored and what a failure midway leaves behind. The reset and the use-hold flag are
// called through their internal functions. The serial calls work with the scanner off, whereas the
// reset refuses before sending anything.
class Rk220Serial : public testing::Rk220Test {};

TEST_F(Rk220Serial, SetSendsSixChunksOfFourBytesLowByteFirst) {
    auto& fw = OpenRk220();
    // The bytes count up from 1 to 24, so each chunk shows its place: the first sends bytes 1 and
    // 2 as 0x0201 in value and 3 and 4 as 0x0403 in index.
    auto serial = testing::CountingSerial(0x01);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B), Out(0xBA, 0x0E0D, 0x100F),
                                    Out(0xBB, 0x1211, 0x1413), Out(0xBC, 0x1615, 0x1817)));
    EXPECT_EQ(fw.state.serial, serial);
}

TEST_F(Rk220Serial, SetStopsAtTheFirstFailedChunkKeepingWhatWentBefore) {
    auto& fw = OpenRk220();
    const auto old_serial = testing::CountingSerial(0x80);
    fw.state.serial = old_serial;
    auto serial = testing::CountingSerial(0x01);
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B)));
    std::array<uint8_t, 24> expected = old_serial;
    // The two chunks before the failure stored 8 bytes. The other 16 stay old, as nothing is
    // rolled back.
    std::copy_n(serial.begin(), 8, expected.begin());
    EXPECT_EQ(fw.state.serial, expected);
}

TEST_F(Rk220Serial, GetReadsTheDevicesBytesAndSetWritesThemBackUnchanged) {
    auto& fw = OpenRk220();
    // Zeros in the middle and bytes above 0x7F show that the serial is handled as 24 raw bytes and
    // not as text ending at a zero.
    const std::array<uint8_t, 24> stored = {'S', 'N', '-', 0x00, 0xFF, 0x7F, 0x80, 0x01,
                                            9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xAA, 0x55, 0, 0, 'Z', 0};
    fw.state.serial = stored;
    std::array<uint8_t, 24> buffer{};
    buffer.fill(0xEE);
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(buffer, stored);
    // Cleared so that the final comparison can succeed only through the write.
    fw.state.serial.fill(0);
    EXPECT_EQ(VQ_SetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(fw.state.serial, stored);
    EXPECT_EQ(Seen().front(), In(0x45, 24));
}

TEST_F(Rk220Serial, FailedGetAnswers4) {
    OpenRk220();
    std::array<uint8_t, 24> buffer{};
    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Serial, NeitherNeedsTheScannerOn) {
    OpenRk220();
    ASSERT_EQ(g_scannerOn, 0);
    std::array<uint8_t, 24> buffer{};
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetSerial(buffer.data()), TOLMARIX_OK);
}

TEST_F(Rk220Serial, ResetNeedsTheScannerOn) {
    auto& fw = OpenRk220();
    // The refusal comes before any request, which the empty transcript confirms.
    EXPECT_EQ(rk220::RK220_Reset(), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
    ScannerOn();
    EXPECT_EQ(rk220::RK220_Reset(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x8D)));
    EXPECT_EQ(fw.state.resets, 1);
    // The count starts when the fault is set, so 1 means the next reset although one was already
    // sent.
    FailNth(0x8D, false, 1);
    EXPECT_EQ(rk220::RK220_Reset(), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Serial, UseHoldIsAFlagOfZeroOrOne) {
    // Starts at a value the flag never takes, so a get that stored nothing would be noticed.
    uint32_t flag = 7;
    // Any nonzero value is held as 1. The order 1, 0, 1 makes the flag change in both directions.
    for (const auto& [set, held] : {std::pair{5u, 1u}, std::pair{0u, 0u}, std::pair{1u, 1u}}) {
        EXPECT_EQ(rk220::RK220_SetUseHold(set), TOLMARIX_OK);
        EXPECT_EQ(g_useHold, held);
        EXPECT_EQ(rk220::RK220_GetUseHold(&flag), TOLMARIX_OK);
        EXPECT_EQ(flag, held);
    }
}

}  // namespace
}  // namespace tolmarix
