// The process's libusb context and the list of USB devices present.
//
// The context is made at first use, never at load time. Where libusb reports hotplug events the
// list is kept between searches and rebuilt only after an arrival or a departure; pending events
// are taken without waiting at each refresh, on the caller's thread (the library starts no
// threads). Elsewhere every refresh enumerates the devices again. Safe to call from several
// threads.
#pragma once

#include <libusb.h>

#include <cstdint>
#include <string>

namespace tolmarix::linux_platform {

// The context, made on first call; null when libusb cannot start here.
libusb_context* UsbContext();

// Whether the list follows hotplug events (false: it is enumerated at every refresh).
bool UsbListFollowsHotplug();

// The name (see usb_path.h) of the device at `index` in libusb's order, the list brought up to
// date first when `refresh` is set; false past the end.
bool UsbDeviceAt(uint32_t index, bool refresh, std::string& name);

// The present device of that name, with a reference for the caller to drop, or null.
libusb_device* UsbDeviceNamed(const std::string& name);

// Drops the list and the context, so that the next use makes them anew: a context sees only the
// device tree it was made on, and each emulated bus of the tests is a tree of its own (tests
// only; no device may be open).
void ReleaseUsbContextForTests();

}  // namespace tolmarix::linux_platform
