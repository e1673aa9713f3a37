#include "core/scan_image.h"

#include <cstdlib>

namespace tolmarix {

std::optional<uint64_t> ScanImageBytes(int64_t width, int64_t bits, int64_t rows, uint64_t limit) {
    // Each value comes from a 32-bit field, so width × bits cannot overflow 64 bits.
    constexpr int64_t kField = INT32_MAX;
    if (width < 0 || bits < 0 || rows < 0 || width > kField || bits > kField || rows > kField)
        return std::nullopt;
    const auto stride = static_cast<uint64_t>(ScanImageStride(width, bits));
    const auto count = static_cast<uint64_t>(rows);
    if (stride != 0 && count > limit / stride) return std::nullopt;
    return stride * count;
}

void ReleaseScanImage(ScanImage* image) {
    if (image == nullptr) return;
    std::free(image->data);
    std::free(image);
}

}  // namespace tolmarix
