// Little- and big-endian fields in byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolmarix {

// The span must hold at least at + 2 bytes, here and in the other 16-bit helpers; bytes 34 12 give
// 0x1234.
constexpr uint16_t Get16Le(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

constexpr uint16_t Get16Be(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// Needs four bytes from `at`, low half first: 78 56 34 12 gives 0x5678 | 0x1234 << 16 =
// 0x12345678. Widening before the shift keeps it unsigned.
constexpr uint32_t Get32Le(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(Get16Le(b, at)) | (static_cast<uint32_t>(Get16Le(b, at + 2)) << 16);
}

constexpr void Put16Le(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

constexpr void Put16Be(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

}  // namespace tolmarix
