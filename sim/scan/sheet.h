// A sheet for the simulated scanners: an 8-bit grey image of each face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolmarix::sim {

// One face: `width` × `height` grey levels (0 black, 255 white), rows top to bottom.
struct SheetFace {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    SheetFace() = default;
    SheetFace(int w, int h, uint8_t level = 255)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, level) {}

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Both faces as a person sees them: the front, and the back after turning the sheet over top to
// bottom. Both have the same size. The sheet goes in bottom edge first, so the upper sensor meets
// the front's bottom row first and the lower sensor the back's top row; a BMP file, which shows
// its first row at the bottom, then shows both faces upright.
struct Sheet {
    SheetFace front;
    SheetFace back;
};

}  // namespace tolmarix::sim
