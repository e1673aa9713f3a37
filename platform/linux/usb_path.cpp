/*
 * Turns a device's ids, bus and address into its name and parses names back. The Take helpers each
 * remove what they matched from the front of the text and return false at a mismatch, so a chain
 * of them reads a name left to right. A name is accepted only when the chain succeeds and no text
 * is left.
 */
#include "platform/linux/usb_path.h"

#include <cstdio>

namespace tolmarix::linux_platform {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes `prefix` (either case) off the front of `text`.
bool Take(std::string_view& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only `text` is folded, so `prefix` must be given in upper case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != prefix[i]) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Exactly `digits` hexadecimal digits.
bool TakeHex(std::string_view& text, size_t digits, uint32_t& value) {
    if (text.size() < digits) return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = Upper(text[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // "04a9" gives 0, 0x4, 0x4A, 0x4A9; four digits cannot exceed 16 bits.
        value = value * 16 + static_cast<uint32_t>(d);
    }
    text.remove_prefix(digits);
    return true;
}

// One to three decimal digits, at most 255; stops at the first other character.
bool TakeByte(std::string_view& text, uint8_t& value) {
    size_t n = 0;
    uint32_t v = 0;
    // A fourth digit is read on purpose: "1234" then fails as a whole instead of yielding 123.
    while (n < text.size() && n < 4 && text[n] >= '0' && text[n] <= '9')
        v = v * 10 + static_cast<uint32_t>(text[n++] - '0');
    if (n == 0 || n > 3 || v > 255) return false;
    value = static_cast<uint8_t>(v);
    text.remove_prefix(n);
    return true;
}

}  // namespace

std::string FormatDeviceName(const UsbDeviceName& name) {
    char text[48];
    std::snprintf(text, sizeof text, "VID_%04X&PID_%04X&BUS_%03u&ADDR_%03u", name.vendor_id,
                  name.product_id, name.bus, name.address);
    return text;
}

std::optional<UsbDeviceName> ParseDeviceName(std::string_view text) {
    UsbDeviceName name;
    uint32_t vid = 0, pid = 0;
    // The last test rejects trailing text, such as a pipe's backslash and index.
    if (!Take(text, "VID_") || !TakeHex(text, 4, vid) || !Take(text, "&PID_") ||
        !TakeHex(text, 4, pid) || !Take(text, "&BUS_") || !TakeByte(text, name.bus) ||
        !Take(text, "&ADDR_") || !TakeByte(text, name.address) || !text.empty())
        return std::nullopt;
    name.vendor_id = static_cast<uint16_t>(vid);
    name.product_id = static_cast<uint16_t>(pid);
    return name;
}

std::optional<UsbPipeName> ParsePipeName(std::string_view text) {
    const size_t slash = text.rfind('\\');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view index = text.substr(slash + 1);
    // The device part is a view into the caller's text, which must outlive it, and is not itself
    // checked here.
    UsbPipeName pipe{text.substr(0, slash), 0};
    if (!TakeByte(index, pipe.index) || !index.empty()) return std::nullopt;
    return pipe;
}

}  // namespace tolmarix::linux_platform
