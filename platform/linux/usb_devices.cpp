#include "platform/linux/usb_devices.h"

#include <poll.h>
#include <sys/time.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/linux/debug_notes.h"
#include "platform/linux/usb_path.h"

namespace tolmarix::linux_platform {
namespace {

struct PresentDevice {
    libusb_device* device = nullptr;  // one reference held by the list
    std::string name;
};

struct DeviceList {
    std::mutex lock;
    libusb_context* context = nullptr;
    bool hotplug = false;
    std::atomic<bool> stale{true};
    std::vector<PresentDevice> devices;
};

DeviceList& List() {
    static DeviceList list;
    return list;
}

int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device*, libusb_hotplug_event, void*) {
    List().stale = true;
    return 0;  // stay registered
}

void Rebuild(DeviceList& list) {
    libusb_device** found = nullptr;
    const ssize_t count = libusb_get_device_list(list.context, &found);
    for (auto& d : list.devices) libusb_unref_device(d.device);
    list.devices.clear();
    if (count < 0) return;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device* device = found[i];
        libusb_device_descriptor descriptor{};
        // Cached by libusb when the device was found: no transfer.
        if (libusb_get_device_descriptor(device, &descriptor) != 0) {
            libusb_unref_device(device);
            continue;
        }
        list.devices.push_back(
            {device, FormatDeviceName({descriptor.idVendor, descriptor.idProduct,
                                       libusb_get_bus_number(device),
                                       libusb_get_device_address(device)})});
    }
    // The list's references now belong to `devices` (or were dropped above).
    libusb_free_device_list(found, 0);
}

// Whether libusb has news for its event handling: a hotplug event (or a timer) on one of its own
// wake-up sources, which it polls for input. An open device's source signals output, and only
// when a transfer completed; the transfers here are synchronous and reaped before they return,
// so there is nothing to take from it between requests. (An emulated device's source may signal
// output at any time; leaving it out spares a needless round trip to the device.)
bool EventsPending(libusb_context* context) {
    const libusb_pollfd** sources = libusb_get_pollfds(context);
    if (!sources) return true;
    std::vector<pollfd> wakeups;
    for (const libusb_pollfd** s = sources; *s; ++s)
        if ((*s)->events & POLLIN) wakeups.push_back({(*s)->fd, POLLIN, 0});
    libusb_free_pollfds(sources);
    return poll(wakeups.data(), wakeups.size(), 0) != 0;
}

libusb_context* ContextLocked(DeviceList& list) {
    if (list.context) return list.context;
    if (const int error = libusb_init(&list.context); error != 0) {
        list.context = nullptr;
        DebugNote("no USB device can be opened: libusb_init: %s", libusb_error_name(error));
        return nullptr;
    }
    // The callback is registered before the first enumeration, so no arrival is missed.
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
        libusb_hotplug_callback_handle handle;
        list.hotplug =
            libusb_hotplug_register_callback(
                list.context,
                static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                  LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                static_cast<libusb_hotplug_flag>(0), LIBUSB_HOTPLUG_MATCH_ANY,
                LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, OnHotplug, nullptr,
                &handle) == LIBUSB_SUCCESS;
    }
    list.stale = true;
    return list.context;
}

// The list, up to date when `refresh` is set; the caller holds the lock.
const std::vector<PresentDevice>* DevicesLocked(DeviceList& list, bool refresh) {
    if (!ContextLocked(list)) return nullptr;
    if (refresh && list.hotplug && EventsPending(list.context)) {
        // Delivers the hotplug events already queued; never waits. The callback only marks the
        // list stale, so it takes no lock.
        timeval none{0, 0};
        libusb_handle_events_timeout_completed(list.context, &none, nullptr);
    }
    // A list never built, or changed by an event, is rebuilt whether asked for or not.
    const bool stale = list.stale.exchange(false);
    if (stale || (refresh && !list.hotplug)) Rebuild(list);
    return &list.devices;
}

}  // namespace

libusb_context* UsbContext() {
    DeviceList& list = List();
    std::lock_guard guard(list.lock);
    return ContextLocked(list);
}

bool UsbListFollowsHotplug() {
    DeviceList& list = List();
    std::lock_guard guard(list.lock);
    return ContextLocked(list) && list.hotplug;
}

bool UsbDeviceAt(uint32_t index, bool refresh, std::string& name) {
    DeviceList& list = List();
    std::lock_guard guard(list.lock);
    const auto* devices = DevicesLocked(list, refresh);
    if (!devices || index >= devices->size()) return false;
    name = (*devices)[index].name;
    return true;
}

libusb_device* UsbDeviceNamed(const std::string& name) {
    DeviceList& list = List();
    std::lock_guard guard(list.lock);
    const auto* devices = DevicesLocked(list, true);
    if (!devices) return nullptr;
    for (const auto& d : *devices)
        if (d.name == name) return libusb_ref_device(d.device);
    return nullptr;
}

void ReleaseUsbContextForTests() {
    DeviceList& list = List();
    std::lock_guard guard(list.lock);
    for (auto& d : list.devices) libusb_unref_device(d.device);
    list.devices.clear();
    if (list.context) libusb_exit(list.context);  // also deregisters the hotplug callback
    list.context = nullptr;
    list.hotplug = false;
    list.stale = true;
}

}  // namespace tolmarix::linux_platform
