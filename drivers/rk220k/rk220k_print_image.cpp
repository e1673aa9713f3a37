/*
 * Turns a BMP file into the raster for the print head, each step changing the caller's record in
 * place. A store loads, mirrors, places on the 1728-dot canvas and then packs; the canvas accepts
 * only 8-bit rows, so mirroring must come before it and packing after. Loading and mirroring also
 * keep the geometry in the shared driver state.
 */
#include "drivers/rk220k/rk220k_print_image.h"

#include <algorithm>

#include "core/bmp_loader.h"
#include "core/scan_image.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/shared/print_image.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::rk220k {
namespace {

constexpr uint32_t kPackMode = 1;
constexpr int32_t kNarrowCanvasDots = 384;

bool HasData(const ScanImage* record) { return record != nullptr && record->data != nullptr; }

// An unmirrored canvas of `dots` columns on which a row of `width` bytes begins at `column`.
shared::PrintHeadShape Canvas(int32_t dots, int64_t column) {
    return {.dots = dots, .lines = 0, .mirrored = false, .column = static_cast<int32_t>(column)};
}

void KeepPrintGeometry(const ScanImage& record, uint32_t bytes_per_line) {
    Rk220kState& s = g_rk220k;
    s.print_bpl = bytes_per_line;
    s.print_height = static_cast<uint32_t>(record.height);
    s.print_width = static_cast<uint32_t>(record.width);
}

}  // namespace

int RK220K_LoadPrintBmp(ScanImage* record, const char* path) {
    // A failed load returns before the geometry is kept, so the driver state still describes the
    // previous image.
    if (const int status = LoadBmp(record, path); status != TOLMARIX_OK) return status;
    KeepPrintGeometry(*record, static_cast<uint32_t>(ScanImageStride(record->width, record->bits)));
    return TOLMARIX_OK;
}

int RK220K_FlipTo8Bit(uint32_t /*value*/, ScanImage* record) {
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    if (record->width < 1) return TOLMARIX_PRINT_IMAGE;
    const int64_t stride = ScanImageStride(record->width, record->bits);
    // A 1-bit row counts eight dots for each byte of its stride, padding included: 16 bytes give
    // 128 dots. The 64-bit arithmetic lets the next test see a product too large for the int32_t
    // dots field.
    const int64_t pixels = record->bits == 1 ? 8 * stride : stride;
    if (pixels > INT32_MAX) return TOLMARIX_PRINT_IMAGE;
    const shared::PrintHeadShape own_size = {.dots = static_cast<int32_t>(pixels),
                                            .lines = 0,
                                            .mirrored = true,
                                            .column = 0};
    if (const int status = shared::PlaceOnPrintCanvas(record, own_size); status != TOLMARIX_OK)
        return status;
    // Kept after the placement, so width and height are those of the changed record; at one byte
    // per dot, the dot count is also the bytes per line.
    KeepPrintGeometry(*record, static_cast<uint32_t>(pixels));
    return TOLMARIX_OK;
}

int RK220K_PlaceOn1728Canvas(ScanImage* record, uint32_t offset) {
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    // A row wider than the head ignores the offset and begins at a negative column, so that its
    // end meets the canvas edge: 2000 dots begin at 1728 - 2000 = -272. For other rows the offset
    // is capped at 1728, which also keeps the later cast to int32_t in range.
    const int64_t column = record->width > kHeadDots ? kHeadDots - int64_t{record->width}
                                                     : std::min<int64_t>(offset, kHeadDots);
    return shared::PlaceOnPrintCanvas(record, Canvas(kHeadDots, column));
}

int RK220K_PackImageTo1Bit(uint32_t mode, ScanImage* record) {
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    if (mode != kPackMode) return TOLMARIX_OUT_OF_RANGE;
    return shared::PackPrintImage(record);
}

int RK220K_SaveImageBmp2(const char* path, const ScanImage* record) {
    return rk220::RK220_SaveImageBmp2(path, record);
}

int RK220K_ShiftImageDown(ScanImage* record, int32_t lines) {
    return shared::PutBlankRowsInFront(record, lines);
}

int RK220K_RotateImage(int angle, ScanImage* record) {
    return shared::RotatePrintImage(angle, record);
}

int RK220K_PlaceOn384Canvas(ScanImage* record) {
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    // Rows are aligned to the right edge: 300 dots begin at column 84, and 500 at -116.
    return shared::PlaceOnPrintCanvas(
        record, Canvas(kNarrowCanvasDots, kNarrowCanvasDots - int64_t{record->width}));
}

}  // namespace tolmarix::rk220k
