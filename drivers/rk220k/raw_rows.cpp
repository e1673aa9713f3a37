/*
 * Views a record as byte rows without copying, so the view is valid only while the record's data
 * is.
 */
#include "drivers/rk220k/raw_rows.h"

#include <algorithm>

#include "core/scan_image.h"

namespace tolmarix::rk220k {

int PlaneFactor(const ScanImage& image) { return image.bits / 8; }

ByteRows RawRows(const ScanImage& image) {
    if (image.data == nullptr || image.width <= 0 || image.height <= 0) return {};
    // At 24 bits and width 1000 a row is 1000 bytes, one plane.
    const int64_t row_bytes = PlaneFactor(image) != 0
                                  ? image.width
                                  : std::max<int64_t>(0, ScanImageStride(image.width, image.bits));
    return {image.data, row_bytes, image.height, row_bytes};
}

}  // namespace tolmarix::rk220k
