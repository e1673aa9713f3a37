// A scanner unplugged while a bulk transfer of a scan is under way, through libusb and the
// kernel's usbfs interface (answered by umockdev's emulation): the transfer ends, the scan
// answers 4, and the link closes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// An RK350 whose scan starts but whose image never comes, so that the scan's read waits in the
// device, unplugged then; what went otherwise than it should, or nothing.
std::string ScanWhileUnplugged() {
    // The platform is the operating system's: the emulator hands the transfers to this bus.
    sim::Bus bus;
    sim::UsbEmulator usb;
    auto firmware = sim::FirmwareForVersion(0xF1, 0x13);
    firmware->on_in(0x85, [](const sim::Request&, std::span<uint8_t> reply, uint32_t& moved) {
        std::fill(reply.begin(), reply.end(), uint8_t{0});
        moved = static_cast<uint32_t>(reply.size());
        return true;
    });
    sim::Device& scanner = bus.add_device({.product_id = 0x0350});
    scanner.set_model(firmware);
    usb.add(bus, scanner, {.hold_empty_reads = true});
    if (VQ_DeviceOpen() != TOLMARIX_OK) return "the scanner did not open";
    VQ_ScannerOn();
    VQ_SetLineNumber(32);
    std::vector<uint8_t> rows(2592 * 32);
    ScanImage record{2592, 32, 8, rows.data()};

    UnplugWhenPending unplug(usb, scanner);
    const uint32_t start = PlatformTickMs();
    const int status = VQ_ScanBuf(&record);
    const uint32_t took = PlatformTickMs() - start;
    unplug.join();
    std::string problems;
    if (!unplug.saw_a_pending_transfer()) problems += "no transfer waited when it was unplugged; ";
    if (status != TOLMARIX_DEVICE_ERROR)
        problems += "the scan answered " + std::to_string(status) + "; ";
    if (took >= kEndsWithinMs) problems += "the scan took " + std::to_string(took) + " ms; ";
    if (usb.urbs_pending(scanner) != 0) problems += "a transfer still waits; ";
    if (VQ_DeviceClose() != TOLMARIX_OK) problems += "the close failed; ";
    if (VQ_DeviceOpen() != TOLMARIX_DEVICE_ERROR) problems += "the gone scanner opened again; ";
    testing::ResetLibrary();
    return problems;
}

// In a process of its own: libusb's view of the devices outlives a testbed.
TEST(UnplugDuringTransfer, TheScanWhoseReadWaitsWhenTheScannerLeavesAnswers4) {
    {
        sim::UsbEmulator probe;
        if (!probe.available())
            GTEST_SKIP() << "needs umockdev's preload library "
                            "(LD_PRELOAD=libumockdev-preload.so.0)";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string problems = ScanWhileUnplugged();
            std::fprintf(stderr, "%s", problems.c_str());
            std::exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace tolmarix
