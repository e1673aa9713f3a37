#include <windows.h>

#include <gtest/gtest.h>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "platform/windows/interface_search.h"
#include "platform/windows/marker.h"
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

TEST_F(WindowsPlatform, FindsNoStillImageInterface) {
    char path[4096] = "untouched";
    EXPECT_EQ(windows_platform::DevicePath(0, path, sizeof path), 0);
    EXPECT_STREQ(path, "untouched");
    EXPECT_EQ(Usb_FindDevice(), 0);
}

TEST_F(WindowsPlatform, OpenFindsNoScannerAndGivesTheMarkerBack) {
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    // Another holder can take the marker: the failed open did not keep it.
    void* marker = nullptr;
    EXPECT_EQ(windows_platform::MarkerCreate(kMarkerName, &marker), TOLMARIX_MARKER_CREATED);
    windows_platform::MarkerClose(marker);
    EXPECT_EQ(Usb_Open(), 0);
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
