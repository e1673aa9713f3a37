/*
 * Opens the USB link to an emulated device, sends one vendor request and closes the link; it is
 * skipped where the emulator is not available. The checks cover the two answers of 1, while paths,
 * count and bytes are printed.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "device/usb_link.h"
#include "device/platform_table.h"
#include "platform/linux/transport.h"
#include "sim/usb_emulation/usb_emulator.h"
#include "support/sim_fixture.h"

namespace tolmarix {
TEST(Smoke, Works) {
    sim::UsbEmulator emu;
    if (!emu.available()) GTEST_SKIP() << "not under umockdev";
    sim::Bus bus;
    auto model = std::make_shared<sim::FirmwareModel>();
    model->on_in(0x53, [](const sim::Request&, std::span<uint8_t> reply, uint32_t& moved) {
        reply[0] = 0xE3; moved = 1; return true; });
    auto& dev = bus.add_device();
    dev.set_model(model);
    emu.add(bus, dev);
    char path[256];
    for (uint32_t i = 0; linux_platform::DevicePath(i, path, sizeof path) == 1; ++i) printf("path %u: %s\n", i, path);
    EXPECT_EQ(Usb_Open(), 1);
    // The 9s make a byte that nothing wrote recognisable in the print.
    uint8_t buf[4] = {9,9,9,9};
    uint32_t moved = 0;
    EXPECT_EQ(Usb_VendorRequestIn(0x53, 0, 0, 4, buf, &moved), 1);
    printf("moved %u: %02x %02x\n", moved, buf[0], buf[1]);
    Usb_Close();
}
}
