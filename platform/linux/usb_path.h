// Names of USB devices and their pipes as the link sees them.
//
// A device is named "VID_xxxx&PID_xxxx&BUS_nnn&ADDR_nnn" (ids in upper-case hex, bus number and
// address in decimal), so the link's search by the vendor-id text works and two scanners of one
// model differ. A pipe is the device's name, a backslash and the endpoint's index in the claimed
// interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolmarix::linux_platform {

struct UsbDeviceName {
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    uint8_t bus = 0;
    uint8_t address = 0;
};

struct UsbPipeName {
    std::string_view device;  // the device's name, as given
    uint8_t index = 0;
};

std::string FormatDeviceName(const UsbDeviceName& name);

// The fields of a device name, or nothing when the text is not exactly one (either case).
std::optional<UsbDeviceName> ParseDeviceName(std::string_view text);

// A pipe name split at its last backslash, or nothing when the text after it is not a decimal
// index from 0 to 255.
std::optional<UsbPipeName> ParsePipeName(std::string_view text);

}  // namespace tolmarix::linux_platform
