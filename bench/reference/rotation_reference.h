// The rotation of raw line data as it was, every pixel tested and copied on its own: the
// reference the benchmark (and the rotation's tests) compare with.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tolmarix.h"

namespace tolmarix::reference {

// Rotates a scan about its centre by working backwards: each output pixel computes its source
// position, and positions outside the image give 0. The planes of a line lie as consecutive rows
// of width bytes, so one position serves all of them. Rotate builds the result in a separate
// buffer, because the source must stay intact until the last pixel is read, then copies it over
// the image. The three wrappers fix the plane count and the rounding.
enum class Rounding { TowardZero, HalfUp };

template <Rounding R>
bool IndexInside(float v, double limit, int64_t& index) {
    const double d = R == Rounding::TowardZero ? static_cast<double>(v)
                                               : static_cast<double>(v) + 0.5;
    // Truncation takes -0.7 to index 0, so values just above -1 still count as inside. The range
    // test comes before the cast, and its negated form also turns away NaN.
    if (!(d > -1.0 && d < limit)) return false;
    index = static_cast<int64_t>(d);
    return true;
}

template <int Planes, Rounding R>
int Rotate(double angle, ScanImage* image) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    // Only an angle of exactly 0 leaves the pixels alone; even a tiny one runs the loop, which
    // clears the last column.
    if (angle == 0.0) return TOLMARIX_OK;
    const int64_t width = image->width;
    // The height counts the rows of all planes: 6600 rows in three planes are 2200 lines. Leftover
    // rows that fill no whole line stay unchanged.
    const int64_t lines = image->height / Planes;
    if (width <= 0 || lines <= 0) return TOLMARIX_OK;
    const int64_t cx = width / 2;
    const int64_t cy = lines / 2;

    const auto theta = static_cast<float>(angle * 3.14159265 / 180);
    const auto s = static_cast<float>(std::sin(static_cast<double>(theta)));
    const auto c = static_cast<float>(std::cos(static_cast<double>(theta)));

    std::vector<float> column1(static_cast<size_t>(width)), column2(column1.size());
    std::vector<float> line1(static_cast<size_t>(lines)), line2(line1.size());
    const size_t line_bytes = static_cast<size_t>(width) * Planes;
    std::vector<uint8_t> output(line_bytes * static_cast<size_t>(lines));
    for (int64_t x = 0; x < width; ++x) {
        column1[x] = -s * static_cast<float>(x - cx);
        column2[x] = c * static_cast<float>(x - cx);
    }
    for (int64_t y = 0; y < lines; ++y) {
        line1[y] = c * static_cast<float>(y - cy);
        line2[y] = s * static_cast<float>(y - cy);
    }

    const auto cxf = static_cast<float>(cx);
    const auto cyf = static_cast<float>(cy);
    const auto line_limit = static_cast<double>(lines);
    const auto column_limit = static_cast<double>(width - 1);  // the last column is outside
    const uint8_t* source = image->data;
    for (int64_t y = 0; y < lines; ++y) {
        uint8_t* out = output.data() + static_cast<size_t>(y) * line_bytes;
        const float l1 = line1[y];
        const float l2 = line2[y];
        for (int64_t x = 0; x < width; ++x) {
            // The order of the float additions matters: another order or precision can carry a
            // position across a whole number and pick a different pixel.
            const float sy = column1[x] + l1 + cyf;
            const float sx = column2[x] + l2 + cxf;
            int64_t iy = 0, ix = 0;
            if (IndexInside<R>(sy, line_limit, iy) && IndexInside<R>(sx, column_limit, ix)) {
                const uint8_t* from = source + static_cast<size_t>(iy) * line_bytes + ix;
                for (int p = 0; p < Planes; ++p) out[p * width + x] = from[p * width];
            } else {
                for (int p = 0; p < Planes; ++p) out[p * width + x] = 0;
            }
        }
    }
    std::memcpy(image->data, output.data(), output.size());
    return TOLMARIX_OK;
}

inline int RotatePlanes3(double angle, ScanImage* image) {
    return Rotate<3, Rounding::TowardZero>(angle, image);
}
inline int RotatePlanes2(double angle, ScanImage* image) {
    return Rotate<2, Rounding::HalfUp>(angle, image);
}
inline int RotatePlane1(double angle, ScanImage* image) {
    return Rotate<1, Rounding::HalfUp>(angle, image);
}

}  // namespace tolmarix::reference
