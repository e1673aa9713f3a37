#include "drivers/rk220k/content_box.h"

#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/raw_rows.h"

namespace tolmarix::rk220k {
namespace {

constexpr int kHits = 20;

}  // namespace

int RK220K_FindContentBox(ScanImage* image, int32_t* top, int32_t* bottom, int32_t* left,
                          int32_t* right) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    const ByteRows rows = RawRows(*image);
    const int threshold = g_rk220k_deskew.edge_threshold;

    // Rows and columns hit alike from either end, so fewer than 20 from one end means fewer
    // from the other: no box.
    const int64_t from_top = NthRowWithRun(rows, threshold, kHits, ScanFrom::First);
    const int64_t from_bottom = NthRowWithRun(rows, threshold, kHits, ScanFrom::Last);
    if (from_top < 0 || from_bottom < 0) return TOLMARIX_BMP_DEPTH;
    const int64_t y0 = from_top - (kHits - 1);
    const int64_t y1 = from_bottom + kHits;
    if (y0 >= y1) return TOLMARIX_BMP_DEPTH;

    const int64_t from_left = NthColumnWithRun(rows, threshold, kHits, ScanFrom::First);
    const int64_t from_right = NthColumnWithRun(rows, threshold, kHits, ScanFrom::Last);
    if (from_left < 0 || from_right < 0) return TOLMARIX_BMP_DEPTH;
    const int64_t x0 = from_left - (kHits - 1);
    const int64_t x1 = from_right + (kHits - 1);
    if (x0 >= x1) return TOLMARIX_BMP_DEPTH;

    // Within the image: a 20th hit from one end has 19 hit rows (columns) between it and that
    // end, so top, left >= 0, bottom <= the rows and right <= the last column.
    *top = static_cast<int32_t>(y0);
    *bottom = static_cast<int32_t>(y1);
    *left = static_cast<int32_t>(x0);
    *right = static_cast<int32_t>(x1);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
