// The process's libusb context and the list of USB devices present.
//
// The context is made at first use, never at load time. Where libusb reports hotplug events the
// list is kept between searches and rebuilt only after an arrival or a departure; pending events
// are taken without waiting at each refresh, on the caller's thread (the library starts no
// threads). Elsewhere every refresh enumerates the devices again.
#pragma once

#include <libusb.h>

#include <string>
#include <vector>

namespace tolmarix::linux_platform {

struct PresentDevice {
    libusb_device* device = nullptr;  // one reference held by the list
    std::string name;                 // see usb_path.h
};

// The context, made on first call; null when libusb cannot start here.
libusb_context* UsbContext();

// Whether the list follows hotplug events (false: it is enumerated at every refresh).
bool UsbListFollowsHotplug();

// The devices present, in libusb's order, brought up to date first when `refresh` is set.
// Valid until the next refresh.
const std::vector<PresentDevice>& UsbDevices(bool refresh);

}  // namespace tolmarix::linux_platform
