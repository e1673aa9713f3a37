#include "drivers/rk220k/rotation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "drivers/rk220/working_storage.h"

namespace tolmarix::rk220k {
namespace {

enum class Rounding { TowardZero, HalfUp };

// Whether the source position v lands on an index in [0, limit), and that index. The test is
// made on the value before it becomes an integer, so a position that is not a number or lies
// beyond any integer counts as outside.
template <Rounding R>
bool IndexInside(float v, double limit, int64_t& index) {
    const double d = R == Rounding::TowardZero ? static_cast<double>(v)
                                               : static_cast<double>(v) + 0.5;
    if (!(d > -1.0 && d < limit)) return false;
    index = static_cast<int64_t>(d);
    return true;
}

template <int Planes, Rounding R>
int Rotate(double angle, ScanImage* image) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    if (angle == 0.0) return TOLMARIX_OK;
    const int64_t width = image->width;
    const int64_t lines = image->height / Planes;
    if (width <= 0 || lines <= 0) return TOLMARIX_OK;
    const int64_t cx = width / 2;
    const int64_t cy = lines / 2;

    const auto theta = static_cast<float>(angle * 3.14159265 / 180);
    const auto s = static_cast<float>(std::sin(static_cast<double>(theta)));
    const auto c = static_cast<float>(std::cos(static_cast<double>(theta)));

    // The products once per column and once per line, so that a pixel costs two additions per
    // coordinate. Sized to the image: the tables serve any width and any number of lines.
    const auto table_size = static_cast<size_t>(2 * (width + lines));
    const std::unique_ptr<float[]> tables(new (std::nothrow) float[table_size]);
    const size_t line_bytes = static_cast<size_t>(width) * Planes;
    const auto output = rk220::AllocateWorkingStorage(line_bytes * static_cast<size_t>(lines));
    if (!tables || !output) return TOLMARIX_FAILURE;
    float* column1 = tables.get();
    float* column2 = column1 + width;
    float* line1 = column2 + width;
    float* line2 = line1 + lines;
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
        uint8_t* out = output.get() + static_cast<size_t>(y) * line_bytes;
        const float l1 = line1[y];
        const float l2 = line2[y];
        for (int64_t x = 0; x < width; ++x) {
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
    std::memcpy(image->data, output.get(), line_bytes * static_cast<size_t>(lines));
    return TOLMARIX_OK;
}

}  // namespace

int RK220K_RotatePlanes3(double angle, ScanImage* image) {
    return Rotate<3, Rounding::TowardZero>(angle, image);
}

int RK220K_RotatePlanes2(double angle, ScanImage* image) {
    return Rotate<2, Rounding::HalfUp>(angle, image);
}

int RK220K_RotatePlane1(double angle, ScanImage* image) {
    return Rotate<1, Rounding::HalfUp>(angle, image);
}

Rotation RotationFor(int depth) {
    if (depth == 24) return RK220K_RotatePlanes3;
    if (depth == 16) return RK220K_RotatePlanes2;
    return RK220K_RotatePlane1;
}

}  // namespace tolmarix::rk220k
