// The RK220K's flash transfers that no export reaches (the firmware update is tested with every
// model's in tests/drivers/firmware_update).
#include "drivers/rk220k/rk220k_firmware_update.h"
#include "drivers/rk220k/rk220k_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::Out;
using Bytes = std::vector<uint8_t>;

using Rk220kFlashTransfers = testing::Rk220kTest;

// They refuse a buffer shorter than what they move.
TEST_F(Rk220kFlashTransfers, RefuseABufferTooShort) {
    OpenRk220k();
    Bytes small(100);
    EXPECT_EQ(rk220k::RK220K_KM_FlashWrite(small, 0xB0010, 100), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rk220k::RK220K_KM_FlashRead(small, 0x70000, 101), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), ElementsAre());

    Bytes block(rk220k::kFlashWriteBytes, 0x5A);
    EXPECT_EQ(rk220k::RK220K_KM_FlashWrite(block, 0xB0010, 0x10000), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0010, 0x000B), Out(0x92, 0, 1), Out(0x97, 0, 1)));
    size_t sent = 0;
    for (const auto& e : bus.events(sim::Op::Write)) sent += e.data.size();
    EXPECT_EQ(sent, rk220k::kFlashWriteBytes);
}

}  // namespace
}  // namespace tolmarix
