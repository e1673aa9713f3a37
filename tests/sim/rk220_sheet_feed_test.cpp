// The simulated RK220's waiting sheet: drawn in by the paper preparation with 128, seen by the
// sensors once it has travelled, on the bus's clock.
#include <gtest/gtest.h>

#include <memory>

#include "device/command_set1.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "sim/rk220/rk220_scanner.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

class Rk220SheetFeedTest : public testing::SimTest {
protected:
    // Puts a sheet in waiting on a new scanner and opens the link. The sheet stays out of the
    // sensors' sight until a paper preparation draws it in.
    sim::Rk220Scanner& Attach(sim::SheetFeed feed) {
        firmware_ = std::make_shared<sim::Rk220Scanner>(0xE2, 0x10);
        bus.add_device().set_model(firmware_);
        firmware_->feed_sheet_on_prepare(feed);
        EXPECT_EQ(Usb_Open(), 1);
        return *firmware_;
    }
    uint32_t Status() {
        uint32_t word = 0;
        EXPECT_EQ(Cmd1_ReadStatus(word), 1);
        return word;
    }

private:
    std::shared_ptr<sim::Rk220Scanner> firmware_;
};

TEST_F(Rk220SheetFeedTest, SheetReachesTheSensorsOnlyAfterItsTravel) {
    auto& fw = Attach({.travel_ms = 60, .sensor_bits = 0x8010});
    EXPECT_EQ(Status(), sim::kRk220IdleFlags);
    ASSERT_EQ(Cmd1_PreparePaper(128), 1);
    EXPECT_EQ(fw.state.prepared_paper, 128);
    // The preparation starts the travel at the current time. After 59 ms the sensors still see
    // nothing; one more millisecond completes the 60, and the sheet's bits join the idle flags.
    PlatformSleepMs(59);
    EXPECT_EQ(Status(), sim::kRk220IdleFlags);
    PlatformSleepMs(1);
    EXPECT_EQ(Status(), sim::kRk220IdleFlags | 0x8010);
    EXPECT_EQ(Status(), sim::kRk220IdleFlags | 0x8010);  // and stays there
}

TEST_F(Rk220SheetFeedTest, OtherPreparationsDrawNothingIn) {
    // With no travel time a sheet drawn in would show at once, so an idle status after 1000 ms
    // proves that preparation 0 left it waiting.
    auto& fw = Attach({.travel_ms = 0});
    ASSERT_EQ(Cmd1_PreparePaper(0), 1);
    EXPECT_EQ(fw.state.prepared_paper, 0);
    PlatformSleepMs(1000);
    EXPECT_EQ(Status(), sim::kRk220IdleFlags);
    ASSERT_EQ(Cmd1_PreparePaper(128), 1);
    // No sleep is needed before this read, because a travel of 0 ms ends as soon as it begins.
    EXPECT_NE(Status() & sim::kRk220SheetSensorBits, 0u);
}

}  // namespace
}  // namespace tolmarix
