// An 8-bit image of the tests' own making, as the calibration checks receive one: `width` ×
// `height` pixels, rows at the width's stride, dark (0) to begin with.
#pragma once

#include <cstdint>
#include <vector>

#include "tolmarix.h"

namespace tolmarix::testing {

struct GreyImage {
    GreyImage(int32_t width, int32_t height)
        : pixels(static_cast<size_t>(width) * height, 0), record{width, height, 8, pixels.data()} {}
    GreyImage(const GreyImage&) = delete;  // the record points into the pixels
    GreyImage& operator=(const GreyImage&) = delete;

    uint8_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * record.width + x]; }
    // Columns first to last inclusive at `level` on every row.
    GreyImage& columns(int32_t first, int32_t last, uint8_t level) {
        for (int32_t y = 0; y < record.height; ++y)
            for (int32_t x = first; x <= last; ++x) at(x, y) = level;
        return *this;
    }

    std::vector<uint8_t> pixels;
    ScanImage record;
};

}  // namespace tolmarix::testing
