// The three-colour image as it was packed and unpacked, a pixel and a bit at a time: the
// reference the benchmark compares with.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "drivers/rk220k/three_colour.h"

namespace tolmarix::reference {

// Packs two raw rows per line into three-colour words and unpacks one such line into a code per
// pixel. Lines are stored bottom first, and each word takes eight pixels from the right edge
// leftwards, as a byte of low bits and a byte of high bits. Unpacking mirrors the columns back but
// leaves the line order to its caller.
inline void PackThreeColour(const uint8_t* raw, uint32_t width, int64_t lines, uint8_t* out) {
    using rk220k::ClassifyPixel;
    // Class 2 sets the low bit in even words and the high bit in odd ones; classes 0 and 1 set
    // both or neither.
    constexpr std::array<std::array<uint8_t, 3>, 2> kPixelBits{{{3, 0, 1}, {3, 0, 2}}};
    const uint32_t words = width / 8;
    const uint64_t line_bytes = rk220k::ThreeColourLineBytes(width);
    for (int64_t i = 0; i < lines; ++i) {
        const int64_t line = lines - 1 - i;
        const uint8_t* s1 = raw + static_cast<uint64_t>(2 * line) * width;
        const uint8_t* s2 = s1 + width;
        uint8_t* o = out + static_cast<uint64_t>(i) * line_bytes;
        for (uint32_t j = 0; j < words; ++j) {
            const auto& bits = kPixelBits[j & 1];
            unsigned low = 0, high = 0;
            const uint32_t right = width - 1 - 8 * j;  // column of pixel 0
            for (unsigned m = 0; m < 8; ++m) {
                const uint8_t b = bits[ClassifyPixel(s1[right - m], s2[right - m])];
                low |= (b & 1u) << m;
                high |= (b >> 1) << m;
            }
            o[2 * j] = static_cast<uint8_t>(low);
            o[2 * j + 1] = static_cast<uint8_t>(high);
        }
        if (2ull * words < line_bytes) std::memset(o + 2 * words, 0, line_bytes - 2ull * words);
    }
}

inline void UnpackThreeColourLine(const uint8_t* words, uint32_t width, uint8_t* row) {
    const uint32_t count = width / 8;
    // At width 13 the single word covers columns 12 to 5, so columns 0 to 4 become white.
    std::memset(row, rk220k::kCodeWhite, width - 8 * count);  // columns no word holds
    for (uint32_t j = 0; j < count; ++j) {
        const unsigned low = words[2 * j], high = words[2 * j + 1];
        uint8_t* right = row + width - 1 - 8 * j;
        for (unsigned m = 0; m < 8; ++m) {
            // Adding the two bits makes both one-bit forms count as red, whichever word they come
            // from.
            const unsigned b = ((low >> m) & 1u) + ((high >> m) & 1u);
            *(right - m) = b == 2   ? rk220k::kCodeBlack
                           : b == 0 ? rk220k::kCodeWhite
                                    : rk220k::kCodeRed;
        }
    }
}

}  // namespace tolmarix::reference
