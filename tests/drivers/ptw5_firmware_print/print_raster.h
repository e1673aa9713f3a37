// The raster a PTW5-family print head should hold for a picture, and pictures of seeded bytes
// to store.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/rk220_print_head/print_head_fixture.h"
#include "tests/support/test_bytes.h"

namespace tolmarix::testing {

inline constexpr int kPrintDots = 192;

// Where image column x lands on the 192-dot canvas: as it is (column x), mirrored on the canvas
// (column 191 - x), or mirrored within the image's stored row (column row_pixels - 1 - x, the
// row's padding included, the stored row's far end at column 0).
enum class RasterMirror { None, Canvas, StoredRow };

// A dot is white (1) for a set bit or an 8-bit value above 128 and odd, and wherever no pixel of
// the image lands. Rows in the picture's stored order, 24 bytes a line.
inline std::vector<uint8_t> ExpectedRaster(Picture& p, RasterMirror mirror) {
    std::vector<uint8_t> raster(static_cast<size_t>(p.height) * 24, 0);
    const auto stride = static_cast<int>(p.stride());
    const int row_pixels = p.bits == 8 ? stride : 8 * stride;
    for (int32_t r = 0; r < p.height; ++r)
        for (int c = 0; c < kPrintDots; ++c) {
            const int x = mirror == RasterMirror::None     ? c
                          : mirror == RasterMirror::Canvas ? kPrintDots - 1 - c
                                                           : row_pixels - 1 - c;
            bool bit = true;
            if (x >= 0 && x < p.width) {
                if (p.bits == 1) {
                    bit = (p.at(r, x / 8) >> (7 - x % 8)) & 1;
                } else {
                    const uint8_t v = p.at(r, x);
                    bit = v > 128 && (v & 1);
                }
            }
            if (bit) raster[r * 24 + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
        }
    return raster;
}

// Every stored byte, fill bytes and bits included, from a seeded generator.
inline Picture RandomPicture(int32_t width, int32_t height, int32_t bits, uint32_t seed) {
    Picture p(width, height, bits);
    p.rows = RandomBytes(p.rows.size(), seed);
    return p;
}

}  // namespace tolmarix::testing
