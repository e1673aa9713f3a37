// The serial number of the RK220 family (VQ_SetSerial, VQ_GetSerial), one row per model: the
// RK220 and the RK220G, which runs the RK220's code as its variant.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/connection_state.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

struct SerialModel {
    const char* name;
    bool rk220g;  // opened as the RK220G's tests open it, else as the RK220's
};

void PrintTo(const SerialModel& m, std::ostream* os) { *os << m.name; }

// Each TEST_P below runs once per model. A test calls Open() first and then compares two views:
// Seen(), the requests sent, and fw.state.serial, the bytes the simulated scanner holds.
class FamilySerial : public testing::Rk220gTest,
                     public ::testing::WithParamInterface<SerialModel> {
protected:
    // Both branches give the same simulator type, so one set of expectations serves both models.
    sim::Rk220Scanner& Open() { return GetParam().rk220g ? OpenRk220g() : OpenRk220(); }
};

TEST_P(FamilySerial, SetSendsSixChunksOfFourBytesLowByteFirst) {
    auto& fw = Open();
    auto serial = testing::CountingSerial(0x01);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_OK);
    // The bytes count up from 0x01, so each value shows its place: bytes 01 02 travel as the word
    // 0x0201, and the last four, 0x15 to 0x18, as 0x1615 and 0x1817.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B), Out(0xBA, 0x0E0D, 0x100F),
                                    Out(0xBB, 0x1211, 0x1413), Out(0xBC, 0x1615, 0x1817)));
    EXPECT_EQ(fw.state.serial, serial);
    // Without this the six writes would still stand before the read in Seen().
    bus.clear_transcript();
    std::array<uint8_t, 24> read{};
    EXPECT_EQ(VQ_GetSerial(read.data()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x45, 24)));
    EXPECT_EQ(read, serial);
}

TEST_P(FamilySerial, SetStopsAtTheFirstFailedChunkKeepingWhatWentBefore) {
    auto& fw = Open();
    const auto old_serial = testing::CountingSerial(0x80);
    fw.state.serial = old_serial;
    auto serial = testing::CountingSerial(0x01);
    // 0xB9 carries the third chunk, so two chunks have already reached the device when the call
    // fails.
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B)));
    std::array<uint8_t, 24> expected = old_serial;
    // Two chunks of four bytes went through: bytes 0 to 7 are new and the other 16 stay old. A
    // failed set thus leaves a mixed serial, with no rollback.
    std::copy_n(serial.begin(), 8, expected.begin());
    EXPECT_EQ(fw.state.serial, expected);
}

TEST_P(FamilySerial, GetReadsTheDevicesBytesAndSetWritesThemBackUnchanged) {
    auto& fw = Open();
    // Zero bytes in the middle and values above 0x7F show that the serial is handled as 24 raw
    // bytes, not as text ending at a zero.
    const std::array<uint8_t, 24> stored = {'S', 'N', '-', 0x00, 0xFF, 0x7F, 0x80, 0x01,
                                            9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xAA, 0x55, 0, 0, 'Z', 0};
    fw.state.serial = stored;
    std::array<uint8_t, 24> buffer{};
    // 0xEE does not occur in the stored serial, so a byte left unwritten would break the
    // comparison.
    buffer.fill(0xEE);
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(buffer, stored);
    // Wiping the device makes the next match depend on the set alone.
    fw.state.serial.fill(0);
    EXPECT_EQ(VQ_SetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(fw.state.serial, stored);
    EXPECT_EQ(Seen().front(), In(0x45, 24));
}

TEST_P(FamilySerial, FailedGetAnswers4) {
    Open();
    std::array<uint8_t, 24> buffer{};
    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_DEVICE_ERROR);
}

TEST_P(FamilySerial, NeitherNeedsTheScannerOn) {
    Open();
    ASSERT_EQ(g_scannerOn, 0);
    std::array<uint8_t, 24> buffer{};
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetSerial(buffer.data()), TOLMARIX_OK);
}

// The lambda turns the model's name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Models, FamilySerial,
                         ::testing::Values(SerialModel{"Rk220", false}, SerialModel{"Rk220g", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix
