// The A6's flash write and read, which no firmware update uses (the update is tested with every
// model's in tests/drivers/firmware_update).
#include "drivers/a6/a6_firmware.h"
#include "drivers/a6_firmware_print/a6_device_memory_fixture.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using testing::RandomBytes;

using A6Flash = testing::A6DeviceMemoryTest;

TEST_F(A6Flash, WriteAndReadAnswer0Or4) {
    const Bytes data = RandomBytes(64, 7);
    EXPECT_EQ(a6::A6_KM_FlashWrite(data.data(), 0x60000, 64), TOLMARIX_OK);
    EXPECT_EQ(Flash(0x60000, 64), data);
    Bytes back(64);
    EXPECT_EQ(a6::A6_KM_FlashRead(back.data(), 0x60000, 64), TOLMARIX_OK);
    EXPECT_EQ(back, data);
    FailNth(0x91, false, 1);
    EXPECT_EQ(a6::A6_KM_FlashWrite(data.data(), 0x60000, 64), TOLMARIX_DEVICE_ERROR);
    FailNth(0x91, false, 1);
    EXPECT_EQ(a6::A6_KM_FlashRead(back.data(), 0x60000, 64), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
