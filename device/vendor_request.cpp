/*
 * Sends vendor requests over the USB link and unpacks the short replies, where a failed request
 * leaves the caller's value alone in ReadByteOnSuccess but stores zeros in the other readers.
 */
#include "device/vendor_request.h"

#include "device/usb_link.h"

namespace tolmarix::request {

int Out(uint8_t code, uint16_t value, uint16_t index) {
    return Usb_VendorRequestOut(code, value, index);
}

// The length travels as 16 bits, so a reply can be at most 65535 bytes long.
int In(uint8_t code, uint16_t value, uint16_t index, std::span<uint8_t> reply) {
    return Usb_VendorRequestIn(code, value, index, static_cast<uint16_t>(reply.size()),
                               reply.data());
}

int ReadByteOnSuccess(uint8_t code, uint8_t& out) {
    const auto r = Read<1>(code);
    if (r.ok) out = r.bytes[0];
    return r.ok;
}

int ReadWord32Always(uint8_t code, uint32_t& out) {
    const auto r = Read<4>(code);
    out = r.le32();
    return r.ok;
}

int ReadWord16Always(uint8_t code, uint16_t value, uint16_t index, uint16_t& out) {
    const auto r = Read<2>(code, value, index);
    out = r.le16();
    return r.ok;
}

int ReadCountAlways(uint8_t code, uint32_t& out) {
    const auto r = Read<2>(code);
    out = r.le16();
    return r.ok;
}

// Bytes 34 12 78 56 give 0x1234 and 0x5678.
int ReadPairAlways(uint8_t code, uint32_t& first, uint32_t& second) {
    const auto r = Read<4>(code);
    first = r.le16(0);
    second = r.le16(2);
    return r.ok;
}

}  // namespace tolmarix::request
