/*
 * Finds the rectangle of non-zero content in a byte raster and cuts a scan record down to it. The
 * crop hands the search whole stride bytes rather than pixels, so at 1 or 4 bits the left and
 * right edges fall on byte boundaries and no bits need shifting. The cropped rows go into a new
 * buffer, and the record is altered only once that is filled, so each early return leaves it as it
 * was.
 */
#include "drivers/rk350/content_crop.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/scan_image.h"

namespace tolmarix::rk350 {
namespace {

constexpr int kReversed = 1;

}  // namespace

// One pass over the rows with masks of the non-zero bytes of the last three rows: a column holds
// a run where a byte and the two above it are non-zero, a row where a byte and the two after it
// are. Branch-free per byte.
std::optional<ContentBox> FindContent(const uint8_t* data, size_t stride, int32_t columns,
                                      int32_t rows) {
    if (data == nullptr || columns <= 0 || rows <= 0) return std::nullopt;
    const auto width = static_cast<size_t>(columns);
    std::vector<uint8_t> masks(3 * width, 0), column_run(width, 0);
    uint8_t* now = masks.data();
    uint8_t* above = now + width;
    uint8_t* above2 = above + width;
    int32_t top = -1, bottom = -1;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = data + static_cast<size_t>(r) * stride;
        for (size_t c = 0; c < width; ++c) now[c] = row[c] != 0 ? 1 : 0;
        // Both older masks start as zeros, so rows 0 and 1 cannot complete a vertical run.
        for (size_t c = 0; c < width; ++c) column_run[c] |= now[c] & above[c] & above2[c];
        uint8_t row_run = 0;
        // Adding to c rather than subtracting from width keeps the unsigned bound from wrapping
        // when there are only one or two columns.
        for (size_t c = 0; c + 2 < width; ++c) row_run |= now[c] & now[c + 1] & now[c + 2];
        if (r >= 1 && row_run != 0) {
            if (top < 0) top = r;
            bottom = r;
        }
        // The three masks rotate by pointer; the oldest becomes the next row's buffer, which is
        // overwritten in full before it is read.
        uint8_t* oldest = above2;
        above2 = above;
        above = now;
        now = oldest;
    }
    // The bottom row is excluded, so a single qualifying row would give a height of zero.
    if (top < 0 || top >= bottom) return std::nullopt;
    int32_t left = -1, right = -1;
    for (int32_t c = 1; c < columns; ++c) {
        if (column_run[static_cast<size_t>(c)] == 0) continue;
        if (left < 0) left = c;
        right = c;
    }
    if (left < 0 || left >= right) return std::nullopt;
    return ContentBox{top, bottom, left, right};
}

int RK350_CropToContent(ScanImage* record, int flag) {
    if (record == nullptr || record->data == nullptr) return kNoRecord;
    if (record->width <= 0 || record->height <= 0 || (record->bits != 1 && record->bits != 4 &&
                                                      record->bits != 8))
        return kNoContent;
    const auto stride = static_cast<size_t>(ScanImageStride(record->width, record->bits));
    const auto box = FindContent(record->data, stride, static_cast<int32_t>(stride),
                                 record->height);
    if (!box) return kNoContent;
    const int32_t height = box->bottom - box->top;
    const int32_t bytes = box->right - box->left;
    // Five bytes kept become 40 pixels at 1 bit, 10 at 4 bits and 5 at 8 bits.
    const int32_t width = bytes * (8 / record->bits);
    const auto new_stride = static_cast<size_t>(ScanImageStride(width, record->bits));
    auto* out = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(height), new_stride));
    if (out == nullptr) return kNoContent;
    for (int32_t i = 0; i < height; ++i) {
        // With a height of 10 and the rows reversed, source row 0 lands in row 9.
        const int32_t to = flag == kReversed ? height - 1 - i : i;
        std::memcpy(out + static_cast<size_t>(to) * new_stride,
                    record->data + static_cast<size_t>(box->top + i) * stride + box->left,
                    static_cast<size_t>(bytes));
    }
    // The old data is the source of the copies above, so it can be released only now.
    std::free(record->data);
    record->data = out;
    record->width = width;
    record->height = height;
    return kCropped;
}

int RK350_Crop(ScanImage* record, int flag) {
    RK350_CropToContent(record, flag);
    return 0;
}

}  // namespace tolmarix::rk350
