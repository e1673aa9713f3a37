// The library's sleep and tick count run on the platform clock.
#include "device/platform_table.h"

#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

class SleepTest : public testing::SimTest {};

TEST_F(SleepTest, SleepAdvancesThePlatformClockAndTheTickCountFollowsIt) {
    const uint32_t start = PlatformTickMs();
    PlatformSleepMs(250);
    PlatformSleepMs(0);
    EXPECT_EQ(PlatformTickMs(), start + 250);
    EXPECT_EQ(bus.now_ms(), start + 250);
    const auto sleeps = bus.events(sim::Op::Sleep);
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0].length, 250u);
}

}  // namespace
}  // namespace tolmarix
