// The RK220G's serial number: the RK220's, as the RK220G receives it (its firmware update is
// tested with every model's in tests/drivers/firmware_update).
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;

class Rk220gSerial : public testing::Rk220gTest {};

TEST_F(Rk220gSerial, SetSendsSixChunksAndGetReadsTheDevicesBytesBack) {
    auto& scanner = OpenRk220g();
    auto serial = testing::CountingSerial(0x01);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B), Out(0xBA, 0x0E0D, 0x100F),
                                    Out(0xBB, 0x1211, 0x1413), Out(0xBC, 0x1615, 0x1817)));
    EXPECT_EQ(scanner.state.serial, serial);
    bus.clear_transcript();
    std::array<uint8_t, 24> read{};
    EXPECT_EQ(VQ_GetSerial(read.data()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x45, 24)));
    EXPECT_EQ(read, serial);
}

TEST_F(Rk220gSerial, FailedChunkStopsTheWriteWith4) {
    auto& scanner = OpenRk220g();
    const auto old_serial = testing::CountingSerial(0x80);
    scanner.state.serial = old_serial;
    auto serial = testing::CountingSerial(0x01);
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().size(), 3u);
    auto expected = old_serial;
    std::copy_n(serial.begin(), 8, expected.begin());
    EXPECT_EQ(scanner.state.serial, expected);
    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(serial.data()), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
