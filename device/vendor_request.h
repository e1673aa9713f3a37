// Building a vendor request from its arguments, and sending it over the link.
//
// Every command-set function is a few lines over these: Pack combines arguments into a 16-bit
// wValue or wIndex, each argument cut to its field's width first so that none can reach another
// field's bits; Low16 and High16 split a 32-bit quantity; the readers send an IN request into a
// zeroed reply and unpack it by the storing rule of the request.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "device/byte_order.h"

namespace tolmarix::request {

inline constexpr uint8_t kIn = 0xC0;
inline constexpr uint8_t kOut = 0x40;

// An argument placed at `shift`, `width` bits wide.
struct Field {
    uint32_t value;
    unsigned shift;
    unsigned width;
};

constexpr uint32_t Mask(unsigned width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

// The OR of the fields, each cut to its width, the result cut to 16 bits.
constexpr uint16_t Pack(std::initializer_list<Field> fields) {
    uint32_t v = 0;
    for (const Field& f : fields) v |= (f.value & Mask(f.width)) << f.shift;
    return static_cast<uint16_t>(v);
}

constexpr uint16_t Low16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t High16(uint32_t v) { return static_cast<uint16_t>(v >> 16); }

// high << 8 | low, one byte each.
constexpr uint16_t BytePair(uint32_t high, uint32_t low) {
    return Pack({{high, 8, 8}, {low, 0, 8}});
}

// The wIndex of a buffer request: count bits 16 and up in the low `count_bits` bits, the
// selector in the bits above them.
constexpr uint16_t CountSelector(uint32_t count, uint32_t selector, unsigned count_bits) {
    return Pack({{count >> 16, 0, count_bits}, {selector, count_bits, 16 - count_bits}});
}

// OUT: no data, every argument in wValue and wIndex.
int Out(uint8_t code, uint16_t value = 0, uint16_t index = 0);

// IN into `reply`, which the link zeroes first and wherever the device sent less.
int In(uint8_t code, uint16_t value, uint16_t index, std::span<uint8_t> reply);

// An IN request's reply: its bytes and the link's result.
template <size_t N>
struct Reply {
    std::array<uint8_t, N> bytes{};
    int ok = 0;

    uint16_t le16(size_t at = 0) const { return Get16Le(bytes, at); }
    uint16_t be16(size_t at = 0) const { return Get16Be(bytes, at); }
    uint32_t le32(size_t at = 0) const { return Get32Le(bytes, at); }
};

template <size_t N>
Reply<N> Read(uint8_t code, uint16_t value = 0, uint16_t index = 0) {
    Reply<N> r;
    r.ok = In(code, value, index, r.bytes);
    return r;
}

// Common reply shapes.
int ReadByteOnSuccess(uint8_t code, uint8_t& out);                   // 1 byte, on success
int ReadWord32Always(uint8_t code, uint32_t& out);                    // u32 LE, always
int ReadWord16Always(uint8_t code, uint16_t value, uint16_t index, uint16_t& out);  // u16 LE
int ReadCountAlways(uint8_t code, uint32_t& out);                     // u16 LE, zero-extended
int ReadPairAlways(uint8_t code, uint32_t& first, uint32_t& second);  // two u16 LE, always

}  // namespace tolmarix::request
