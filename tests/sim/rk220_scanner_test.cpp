// The simulated RK220 firmware: which versions get it, and what it makes of the requests the
// RK220 driver sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "device/command_set1.h"
#include "device/usb_link.h"
#include "sim/firmware/firmware_by_version.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

using sim::Rk220Scanner;
using ::testing::ElementsAre;
namespace block = sim::rk220_block;

// A version and whether it should get the plain RK220 firmware; false covers both the RK220G and
// other firmware.
struct VersionCase {
    uint8_t major;
    uint8_t minor;
    bool rk220;
};

TEST(Rk220FirmwareByVersion, ServesExactlyTheRK220Versions) {
    // The rows sit on both sides of each limit: 0x87 and 0x88, 0x8C and 0x8D, 0xE1 and 0xE2, and
    // within 0xE3 the minor bytes 0x16 and 0x17.
    const VersionCase cases[] = {
        {0x87, 0, false}, {0x88, 0, true},     {0x8B, 0x05, true}, {0x8C, 0, true},
        {0x8D, 0, false}, {0xE1, 0, false},    {0xE2, 0x00, true}, {0xE2, 0xFF, true},
        {0xE3, 0x00, true}, {0xE3, 0x16, true}, {0xE3, 0x17, false}, {0xE4, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.major) << "/" << int(c.minor));
        const auto firmware = sim::FirmwareForVersion(c.major, c.minor);
        // The RK220G's firmware is built on the RK220's but is not it.
        const bool rk220g = dynamic_cast<sim::Rk220gScanner*>(firmware.get()) != nullptr;
        // A cast to the base type also succeeds for an RK220G, so version 0xE3/0x17 would pass as
        // an RK220 without the second condition.
        EXPECT_EQ(dynamic_cast<Rk220Scanner*>(firmware.get()) != nullptr && !rk220g, c.rk220);
        EXPECT_EQ(firmware->state.firmware_major, c.major);
        EXPECT_EQ(firmware->state.firmware_minor, c.minor);
    }
}

class Rk220FirmwareTest : public testing::SimTest {
protected:
    // The fixture shares ownership of the firmware with the device, which keeps the returned
    // reference valid for the whole test. Another call replaces the held pointer.
    Rk220Scanner& Attach(uint8_t major, uint8_t minor = 0) {
        firmware_ = std::make_shared<Rk220Scanner>(major, minor);
        bus.add_device().set_model(firmware_);
        EXPECT_EQ(Usb_Open(), 1);
        return *firmware_;
    }

private:
    std::shared_ptr<Rk220Scanner> firmware_;
};

TEST_F(Rk220FirmwareTest, StartsIdleWithTheFactorySettingsCurrentAndStored) {
    auto& fw = Attach(0xE2, 0x10);
    uint32_t status = 0;
    ASSERT_EQ(Cmd1_ReadStatus(status), 1);
    EXPECT_EQ(status, sim::kRk220IdleFlags);
    // Current and stored settings both start as the factory block, so a later difference between
    // them comes from a request.
    EXPECT_EQ(fw.state.current.adc, Rk220Scanner::FactoryBlock());
    EXPECT_EQ(fw.state.stored.adc, Rk220Scanner::FactoryBlock());
    EXPECT_EQ(fw.motor_speed(), 3400);
    EXPECT_EQ(fw.led_bright(), 255);
}

TEST_F(Rk220FirmwareTest, EarlyFirmwareHasNoMinorByte) {
    Attach(0x8A);
    uint8_t byte = 0;
    ASSERT_EQ(Cmd1_ReadFirmwareMajor4(byte), 1);
    EXPECT_EQ(byte, 0x8A);
    // Version 0x8A answers the major byte but refuses the request for the minor one, so a caller
    // must expect this failure on early firmware.
    EXPECT_EQ(Cmd1_ReadFirmwareMinor(byte), 0);
}

TEST_F(Rk220FirmwareTest, NewerFirmwareReportsItsMinorByte) {
    Attach(0xE3, 0x11);
    uint8_t minor = 0;
    ASSERT_EQ(Cmd1_ReadFirmwareMinor(minor), 1);
    EXPECT_EQ(minor, 0x11);
}

TEST_F(Rk220FirmwareTest, MotorAndLedRequestChangesOnlyTheCurrentBlockUntilStored) {
    auto& fw = Attach(0xE2);
    ASSERT_EQ(Cmd1_WriteMotorLed(2700, 3, 118), 1);
    EXPECT_EQ(fw.motor_speed(), 2700);
    EXPECT_EQ(fw.motor_dir(), 1);  // the request carries bit 0 only
    EXPECT_EQ(fw.led_bright(), 118);
    // The stored LED byte keeps its factory value of 255 while the current one is already 118;
    // only the save below copies it over.
    EXPECT_EQ(fw.state.stored.adc[block::kLed], 255);

    ASSERT_EQ(Cmd1_SaveDefaultSetting(), 1);
    EXPECT_EQ(fw.state.stored.adc[block::kLed], 118);
}

TEST_F(Rk220FirmwareTest, GroupsReadBackAsWrittenAndSetGroupShapesBothCopies) {
    auto& fw = Attach(0xE2);
    ASSERT_EQ(Cmd1_WriteAdcParam1(10, 20, 30, 40), 1);
    EXPECT_THAT(fw.group(block::kSide1), ElementsAre(10, 20, 30, 40));
    // The request changed just the current copy. These four values are the factory ones, still in
    // the stored block.
    EXPECT_THAT(fw.stored_group(block::kSide1), ElementsAre(0x32, 0x14, 0x82, 0x86));

    // set_group() sends no request: it writes the current and the stored copy together, so a test
    // can prepare settings without a save.
    fw.set_group(block::kConfig, {1, 2, 3, 4});
    EXPECT_THAT(fw.group(block::kConfig), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(fw.stored_group(block::kConfig), ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace tolmarix
