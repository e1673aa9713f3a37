#include <gtest/gtest.h>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "platform/os_platform.h"
#include "sim/bus.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

// The operating system's own platform, with no scanner attached (as under wine).
class WindowsPlatform : public ::testing::Test {
protected:
    ~WindowsPlatform() override { testing::ResetLibrary(); }
};

TEST_F(WindowsPlatform, TableIsComplete) {
    const tolmarix_platform os = OsPlatform();
    EXPECT_EQ(tolmarix_set_platform(&os), 1);
}

TEST_F(WindowsPlatform, PuttingTheSystemsTableBackLeavesTheSimulatedBus) {
    sim::Bus bus;
    bus.add_device().set_model(std::make_shared<sim::FirmwareModel>());
    ASSERT_TRUE(bus.install());
    ASSERT_EQ(tolmarix_set_platform(nullptr), 1);
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(bus.enumerations(), 0u);
}

TEST_F(WindowsPlatform, ClockFollowsSleep) {
    const tolmarix_platform os = OsPlatform();
    const uint32_t before = os.tick_ms(nullptr);
    os.sleep_ms(nullptr, 50);
    // The system tick advances in steps of up to about 16 ms.
    EXPECT_GE(os.tick_ms(nullptr) - before, 34u);
}

}  // namespace
}  // namespace tolmarix
