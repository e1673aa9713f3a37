#include "drivers/rk350/content_crop.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/scan_image.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint8_t kRun = 3;  // bytes one after another that make a run
constexpr int kReversed = 1;

}  // namespace

std::optional<ContentBox> FindContent(const uint8_t* data, size_t stride, int32_t columns,
                                      int32_t rows) {
    if (data == nullptr || columns <= 0 || rows <= 0) return std::nullopt;
    const auto width = static_cast<size_t>(columns);
    std::vector<uint8_t> down(width, 0);      // non-zero bytes above, up to a run
    std::vector<uint8_t> column_run(width, 0);
    int32_t top = -1, bottom = -1;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = data + static_cast<size_t>(r) * stride;
        uint8_t along = 0;
        bool row_run = false;
        for (size_t c = 0; c < width; ++c) {
            if (row[c] == 0) {
                along = 0;
                down[c] = 0;
                continue;
            }
            along = along < kRun ? along + 1 : kRun;
            down[c] = down[c] < kRun ? down[c] + 1 : kRun;
            row_run |= along == kRun;
            column_run[c] |= down[c] == kRun ? 1 : 0;
        }
        if (r >= 1 && row_run) {
            if (top < 0) top = r;
            bottom = r;
        }
    }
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
    const int32_t width = bytes * (8 / record->bits);
    const auto new_stride = static_cast<size_t>(ScanImageStride(width, record->bits));
    auto* out = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(height), new_stride));
    if (out == nullptr) return kNoContent;
    for (int32_t i = 0; i < height; ++i) {
        const int32_t to = flag == kReversed ? height - 1 - i : i;
        std::memcpy(out + static_cast<size_t>(to) * new_stride,
                    record->data + static_cast<size_t>(box->top + i) * stride + box->left,
                    static_cast<size_t>(bytes));
    }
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
