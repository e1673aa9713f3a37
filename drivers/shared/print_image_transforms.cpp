/*
 * Turns, stretches or resamples an 8-bit image by building a second buffer and swapping it into
 * the record as the last act. CheckGrey runs first in each step, so the arithmetic after it can
 * rely on positive sizes. A failure returns before ReplaceRecordData, which is what keeps the
 * record unchanged.
 */
#include "drivers/shared/print_image_transforms.h"

#include <algorithm>
#include <cstring>

#include "drivers/shared/print_image_buffer.h"

namespace tolmarix::shared {
namespace {

// An 8-bit record of width × height bytes that a step can take.
int CheckGrey(const ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // The order matters: the sizes are known to be positive before the casts to unsigned, and the
    // product is taken in 64 bits, where two 32-bit factors cannot overflow.
    if (record->bits != 8 || record->width < 1 || record->height < 1 ||
        uint64_t{static_cast<uint32_t>(record->width)} * static_cast<uint32_t>(record->height) >
            kPrintImageLimit)
        return TOLMARIX_PRINT_IMAGE;
    return TOLMARIX_OK;
}

}  // namespace

int RotatePrintImage(int angle, ScanImage* record) {
    if (const int status = CheckGrey(record); status != TOLMARIX_OK) return status;
    if (angle != 90 && angle != 180 && angle != 270) return TOLMARIX_OUT_OF_RANGE;
    const int64_t w = record->width, h = record->height;
    PrintBuffer turned = AllocatePrintBuffer(static_cast<uint64_t>(w * h), 0xFF);
    if (!turned) return TOLMARIX_PRINT_IMAGE;
    const uint8_t* src = record->data;
    uint8_t* dst = turned.get();
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            const uint8_t v = src[y * w + x];
            // With w = 3 and h = 2, a turn by 90 puts the top left pixel at dst[0 * 2 + 1], the
            // end of the first new row; new rows are h bytes long here, but w bytes at 180.
            if (angle == 90) dst[x * h + (h - 1 - y)] = v;
            else if (angle == 180) dst[(h - 1 - y) * w + (w - 1 - x)] = v;
            else dst[(w - 1 - x) * h + y] = v;
        }
    }
    const bool swap = angle != 180;
    ReplaceRecordData(*record, std::move(turned), static_cast<int32_t>(swap ? h : w),
                      static_cast<int32_t>(swap ? w : h), 8);
    return TOLMARIX_OK;
}

int StretchPrintImage(ScanImage* record, int32_t lines, int32_t most_lines) {
    if (const int status = CheckGrey(record); status != TOLMARIX_OK) return status;
    if (lines < 1) return TOLMARIX_PRINT_IMAGE;
    // The cap shortens the result without changing the scale: 260 lines with most_lines 200 still
    // spreads rows by 260 / h, and rows landing at 200 or beyond are dropped.
    const int32_t most = most_lines > 0 ? std::min(most_lines, lines) : lines;
    const int32_t h = record->height;
    const auto w = static_cast<size_t>(record->width);
    const double f = static_cast<double>(lines) / h;
    const double stretched = h * f;
    const int32_t height = stretched >= most ? most : static_cast<int32_t>(stretched);
    if (uint64_t{w} * static_cast<uint32_t>(height) > kPrintImageLimit) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer out = AllocatePrintBuffer(uint64_t{w} * static_cast<uint32_t>(height), 0xFF);
    if (!out) return TOLMARIX_PRINT_IMAGE;
    int32_t previous = 0;
    for (int32_t i = 0; i < h; ++i) {
        const auto t = static_cast<int32_t>(i * f);
        // A target row past the new height has no place in the buffer.
        if (t < height) {
            // Stretching 2 rows to 5 gives f = 2.5 and targets 0 and 2. The jump of 2 makes source
            // row 1 fill rows 0 to 2, replacing what row 0 had received, and rows 3 and 4 stay
            // white.
            const int32_t from = t - previous < 2 && previous - t < 2 ? t : previous;
            for (int32_t row = from; row <= t; ++row)
                std::memcpy(out.get() + static_cast<size_t>(row) * w, record->data + i * w, w);
        }
        previous = t;
    }
    ReplaceRecordData(*record, std::move(out), record->width, height, 8);
    return TOLMARIX_OK;
}

int ResamplePrintImage(ScanImage* record, int32_t lines) {
    if (const int status = CheckGrey(record); status != TOLMARIX_OK) return status;
    if (lines < 1) return TOLMARIX_PRINT_IMAGE;
    const auto w = static_cast<uint64_t>(record->width);
    const auto h = static_cast<uint64_t>(record->height);
    const auto n = static_cast<uint64_t>(lines);
    if (w * n > kPrintImageLimit) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer out = AllocatePrintBuffer(w * n, 0xFF);
    if (!out) return TOLMARIX_PRINT_IMAGE;
    // Multiplying before dividing keeps the fraction: 2 rows to 5 reads source rows 0, 0, 0, 1, 1,
    // and 4 rows to 2 reads 0 and 2. As r stays below n, the source index stays below h.
    for (uint64_t r = 0; r < n; ++r)
        std::memcpy(out.get() + r * w, record->data + (r * h / n) * w, static_cast<size_t>(w));
    ReplaceRecordData(*record, std::move(out), record->width, lines, 8);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::shared
