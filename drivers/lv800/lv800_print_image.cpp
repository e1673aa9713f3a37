/*
 * Turns a BMP file into the head's packed raster by taking one record through loading, mirroring,
 * placing and packing, in that order. Mirroring leaves 8 bits whatever the file's depth, which
 * placing and packing both require. The first failure ends the chain, and the caller still frees
 * whatever data the record then holds.
 */
#include "drivers/lv800/lv800_print_image.h"

#include <cstdlib>

#include "core/bmp_loader.h"
#include "core/scan_image.h"
#include "device/device_memory.h"
#include "drivers/shared/print_image.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::lv800 {
namespace {

constexpr int kPackMode = 1;

// The stored row's length in pixels.
int32_t RowPixels(const ScanImage& r) {
    const int32_t stride = ScanImageStride(r.width, r.bits);
    return r.bits == 1 ? 8 * stride : stride;
}

}  // namespace

uint32_t MaxPrintLines() { return (kFirmwareAddress - kRomPrintImageAddress) / kPrintLineBytes; }

int LV800_LoadBmp(ScanImage* record, const char* path) { return LoadBmp(record, path); }

int LV800_FlipToPrintWidth(int, ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // The whole stored row is mirrored, padding included: a 1-bit row with a 12-byte stride gives
    // 96 columns.
    const shared::PrintHeadShape row{.dots = RowPixels(*record), .lines = 0, .mirrored = true};
    return shared::PlaceOnPrintCanvas(record, row);
}

int LV800_FitToPrintCanvas(ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8 || record->width > kPrintHeadDots) return TOLMARIX_PRINT_IMAGE;
    // Right-aligns the row: one of 96 columns starts at column 96, so image column 0, mirrored to
    // 95, lands on dot 191.
    const shared::PrintHeadShape head{.dots = kPrintHeadDots,
                                     .lines = 0,
                                     .mirrored = false,
                                     .column = kPrintHeadDots - record->width};
    return shared::PlaceOnPrintCanvas(record, head);
}

int LV800_PackImageTo1Bit(int mode, ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (mode != kPackMode || record->bits != 8) {
        // The pointer is cleared along with the free, so the owner's later free of the record does
        // nothing.
        std::free(record->data);
        record->data = nullptr;
        return TOLMARIX_NO_IMAGE_DATA;
    }
    return shared::PackPrintImage(record);
}

int PreparePrintImage(ScanImage* record, const char* path) {
    if (const int status = LV800_LoadBmp(record, path)) return status;
    // A negative height becomes a huge unsigned number here and is refused too.
    if (record->width > kPrintHeadDots || static_cast<uint32_t>(record->height) > MaxPrintLines())
        return TOLMARIX_PRINT_IMAGE;
    if (const int status = LV800_FlipToPrintWidth(0, record)) return status;
    if (const int status = LV800_FitToPrintCanvas(record)) return status;
    return LV800_PackImageTo1Bit(kPackMode, record);
}

int LV800_ShiftImageDown(ScanImage* record, int32_t rows) {
    return shared::PutBlankRowsInFront(record, rows);
}

int LV800_RotateImage(int angle, ScanImage* record) {
    return shared::RotatePrintImage(angle, record);
}

}  // namespace tolmarix::lv800
