// A scanner unplugged while a bulk transfer of a scan is under way, through libusb and the
// kernel's usbfs interface (answered by umockdev's emulation): the transfer ends, the scan
// answers 4, and the link closes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "device/platform_table.h"
#include "sim/firmware/firmware_by_version.h"
#include "sim/usb_emulation/usb_emulator.h"
#include "support/sim_fixture.h"
#include "tolmarix.h"

namespace tolmarix {
namespace {

// Well below the transport's own time-out of a transfer: the unplug, not the clock, ends it.
constexpr uint32_t kEndsWithinMs = 5000;

class UnplugDuringTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!usb.available())
            GTEST_SKIP() << "needs umockdev's preload library (LD_PRELOAD=libumockdev-preload.so.0)";
    }
    void TearDown() override { testing::ResetLibrary(); }

    // The platform is the operating system's: the emulator hands the transfers to this bus.
    sim::Bus bus;
    sim::UsbEmulator usb;
};

// Unplugs the device once a transfer waits on it, from another thread, as a person pulls the
// cable while the library waits in libusb.
class UnplugWhenPending {
public:
    UnplugWhenPending(sim::UsbEmulator& usb, sim::Device& device)
        : thread_([this, &usb, &device] {
              const uint32_t start = PlatformTickMs();
              while (usb.urbs_pending(device) == 0 && !stop_ &&
                     PlatformTickMs() - start < kEndsWithinMs)
                  PlatformSleepMs(5);
              pending_ = usb.urbs_pending(device) > 0;
              usb.unplug(device);
          }) {}
    ~UnplugWhenPending() { join(); }
    void join() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool saw_a_pending_transfer() const { return pending_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> pending_{false};
    std::thread thread_;
};

TEST_F(UnplugDuringTransfer, TheScanWhoseReadWaitsWhenTheScannerLeavesAnswers4) {
    // An RK350 whose scan starts but whose image never comes: the read waits in the device.
    auto firmware = sim::FirmwareForVersion(0xF1, 0x13);
    firmware->on_in(0x85, [](const sim::Request&, std::span<uint8_t> reply, uint32_t& moved) {
        std::fill(reply.begin(), reply.end(), uint8_t{0});
        moved = static_cast<uint32_t>(reply.size());
        return true;
    });
    sim::Device& scanner = bus.add_device({.product_id = 0x0350});
    scanner.set_model(firmware);
    usb.add(bus, scanner, {.hold_empty_reads = true});
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetLineNumber(32), TOLMARIX_OK);
    std::vector<uint8_t> rows(2592 * 32);
    ScanImage record{2592, 32, 8, rows.data()};

    UnplugWhenPending unplug(usb, scanner);
    const uint32_t start = PlatformTickMs();
    EXPECT_EQ(VQ_ScanBuf(&record), TOLMARIX_DEVICE_ERROR);
    const uint32_t took = PlatformTickMs() - start;
    unplug.join();
    EXPECT_TRUE(unplug.saw_a_pending_transfer());
    EXPECT_LT(took, kEndsWithinMs);
    EXPECT_EQ(usb.urbs_pending(scanner), 0);
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
