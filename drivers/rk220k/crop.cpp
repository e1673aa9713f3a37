/*
 * Cuts an image down to the rows and columns that hold runs of bytes above 0. RK220K_CropToContent
 * finds the four bounds, has CropSizeOf turn them into a size, and fills a new buffer through
 * ByteReversedRow. The record changes only after all of that has succeeded, so an error return
 * leaves it intact.
 */
#include "drivers/rk220k/crop.h"

#include <cstdlib>
#include <span>

#include "core/scan_image.h"
#include "drivers/rk220k/byte_runs.h"
#include "drivers/shared/row_operations.h"

namespace tolmarix::rk220k {
namespace {

constexpr int kContent = 0;  // a byte above 0 is content

}  // namespace

// Bounds are inclusive and horizontal ones count bytes, so `bits` must be 1, 4 or 8. At 1 bit,
// left 10 and right 19 give 10 bytes and a width of 80 pixels. The width is computed in 64 bits so
// that the range test sees the true value.
std::optional<CropSize> CropSizeOf(int64_t top, int64_t bottom, int64_t left, int64_t right,
                                   int bits) {
    CropSize size{};
    size.height = bottom - top + 1;
    size.bytes = right - left + 1;
    const int64_t width = size.bytes * (8 / bits);
    if (width > INT32_MAX) return std::nullopt;
    size.width = static_cast<int32_t>(width);
    size.stride = ScanImageStride(width, bits);
    return size;
}

int RK220K_CropToContent(ScanImage* image, uint32_t flag) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    const int bits = image->bits;
    if (bits != 1 && bits != 4 && bits != 8) return TOLMARIX_BMP_DEPTH;
    if (image->width <= 0 || image->height <= 0) return TOLMARIX_BMP_DEPTH;
    const int64_t stride = ScanImageStride(image->width, bits);
    // The search covers whole strides, so its column results are byte positions and padding bytes
    // take part.
    const ByteRows rows{image->data, stride, image->height, stride};

    const int64_t top = NthRowWithRun(rows, kContent, 1, ScanFrom::First);
    if (top < 0) return TOLMARIX_BMP_DEPTH;
    // Needs no test of its own: a hit from the top guarantees one from the bottom, as with left
    // and right.
    const int64_t bottom = NthRowWithRun(rows, kContent, 1, ScanFrom::Last);
    const int64_t left = NthColumnWithRun(rows, kContent, 1, ScanFrom::First);
    if (left < 0) return TOLMARIX_BMP_DEPTH;
    const int64_t right = NthColumnWithRun(rows, kContent, 1, ScanFrom::Last);
    const auto size = CropSizeOf(top, bottom, left, right, bits);
    if (!size) return TOLMARIX_BMP_DEPTH;

    auto* cropped = static_cast<uint8_t*>(
        std::calloc(static_cast<size_t>(size->height), static_cast<size_t>(size->stride)));
    if (cropped == nullptr) return TOLMARIX_FAILURE;
    const auto bytes = static_cast<size_t>(size->bytes);
    for (int64_t r = 0; r < size->height; ++r) {
        // Flag 1 keeps the row order; any other value turns it over, so of 5 rows the first goes
        // to row 4.
        const int64_t to = flag == 1 ? r : size->height - 1 - r;
        shared::ByteReversedRow(std::span(rows.row(top + r) + left, bytes),
                               std::span(cropped + to * size->stride, bytes));
    }
    // The old buffer can go only now, since `rows` still pointed into it. It must come from the C
    // allocator, as its replacement does.
    std::free(image->data);
    image->data = cropped;
    image->height = static_cast<int32_t>(size->height);
    image->width = size->width;
    return TOLMARIX_OK;
}

int RK220K_Crop(ScanImage* image, uint32_t flag) { return RK220K_CropToContent(image, flag); }

}  // namespace tolmarix::rk220k
