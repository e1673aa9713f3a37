// The per-row work of the RK220 family's image assembly: packing 8-bit pixels to 4 and 1 bits,
// halving packed rows for 100 DPI, and the byte and bit orders the firmware needs turned round.
// Each works on one row and allocates nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tolmarix::shared {

// Pixel order within a packed byte: the leftmost pixel in the high bits (most significant first)
// or in the low bits.
enum class PackOrder { HighFirst, LowFirst };

// 8-bit pixels to 4 bits, two to a byte. HighFirst: (p[2c] AND 0xF0) OR (p[2c + 1] >> 4);
// LowFirst: (p[2c + 1] AND 0xF0) OR (p[2c] >> 4). `out` bytes beyond the pixels are cleared.
void PackNibbles(std::span<const uint8_t> pixels, std::span<uint8_t> out, PackOrder order);

// 8-bit pixels to 1 bit, eight to a byte: 1 where the pixel is above `threshold`.
void PackBits(std::span<const uint8_t> pixels, std::span<uint8_t> out, uint8_t threshold,
              PackOrder order);

// A packed row at half width: every second byte (8 and 4 bits; at 4 bits pixel pairs are kept),
// or at 1 bit each byte pair (a, b) as one byte whose bit k is bit 2k AND bit 2k + 1 of a for
// k < 4 and of b (bits 2(k - 4), 2(k - 4) + 1) for k >= 4. `out` holds in.size() / 2 bytes.
void HalveRow(std::span<const uint8_t> in, std::span<uint8_t> out, int bits);

// The row's bytes in reverse order, each byte unchanged.
void ByteReversedRow(std::span<const uint8_t> in, std::span<uint8_t> out);

// Each byte in place with its pixels reversed: bits reversed at 1 bit, nibbles exchanged at 4,
// unchanged at 8.
void BitSwappedRow(std::span<const uint8_t> in, std::span<uint8_t> out, int bits);

}  // namespace tolmarix::shared
