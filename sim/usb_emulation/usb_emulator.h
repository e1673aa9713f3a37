// Simulated scanners as emulated USB devices, for tests and benchmarks of the Linux transport.
//
// Each device appears to libusb through umockdev: a sysfs entry with the device's USB
// descriptors and a device node whose usbfs ioctls are answered here. Control transfers go to
// the device's firmware model, bulk and interrupt transfers to its pipes, all through the bus
// (which need not be installed as the platform), so the bus's transcript and faults apply.
// Works only in a process started under umockdev's preload library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/bus.h"

namespace tolmarix::sim {

// An interface listed before the one that carries the device's pipes; nothing is served on it.
struct UsbInterfaceSpec {
    std::vector<PipeSpec> endpoints;
};

struct EmulatedUsbSpec {
    uint8_t bus = 1;
    uint8_t address = 2;
    std::vector<UsbInterfaceSpec> interfaces_before;
    bool kernel_driver_bound = false;   // a driver holds the device's interfaces until detached
    bool has_strings = true;            // names a product string, so it answers the language table
    bool hold_empty_reads = false;      // an IN transfer on an empty pipe waits until cancelled
};

class UsbEmulator {
public:
    UsbEmulator();
    ~UsbEmulator();
    UsbEmulator(const UsbEmulator&) = delete;
    UsbEmulator& operator=(const UsbEmulator&) = delete;

    // True when this process runs under umockdev's preload library (known only once the
    // emulator exists: umockdev tells by looking at the emulated file system).
    bool available() const;

    // Makes `device` (on `bus`) present as a USB device.
    void add(Bus& bus, Device& device, const EmulatedUsbSpec& spec = {});
    // The device leaves: a remove event, then its entry and node go; its transfers fail.
    void unplug(const Device& device);

    // Whether a kernel driver holds the device's interface `number` now.
    bool kernel_driver_bound(const Device& device, int number) const;
    // The interface this process holds claimed on the device, or -1.
    int claimed_interface(const Device& device) const;
    // Transfers submitted to the device and transfers cancelled, so far.
    int urbs_submitted(const Device& device) const;
    int urbs_cancelled(const Device& device) const;
    // IN transfers waiting for data now.
    int urbs_pending(const Device& device) const;

    struct Emulated;

private:
    Emulated& find(const Device& device) const;

    struct Testbed;
    std::unique_ptr<Testbed> testbed_;
    std::vector<std::unique_ptr<Emulated>> devices_;
};

}  // namespace tolmarix::sim
