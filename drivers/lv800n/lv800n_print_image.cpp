/*
 * Turns a picture file into the fixed one-bit canvas that the print head takes. The steps work in
 * place on one record and depend on their order: load, size test, placing on the canvas, packing.
 * Most steps fold the shared code's failures into the driver's single failure code. Turning and
 * stretching stand apart from that path.
 */
#include "drivers/lv800n/lv800n_print_image.h"

#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "drivers/shared/print_image.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::lv800n {
namespace {

constexpr int kPackMode = 1;
constexpr int32_t kMaxBits = 8;
constexpr int32_t kStretchedLines = 260;
constexpr shared::PrintHeadShape kCanvas{
    .dots = lv800::kPrintHeadDots, .lines = kPrintCanvasLines, .mirrored = true, .column = 0};

}  // namespace

int LV800N_LoadBmp(ScanImage* record, const char* path) {
    return AnyFailure(lv800::LV800_LoadBmp(record, path));
}

int LV800N_FlipToPrintCanvas(int, ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return kFailure;
    return AnyFailure(shared::PlaceOnPrintCanvas(record, kCanvas));
}

int LV800N_PackImageTo1Bit(int mode, ScanImage* record) {
    return AnyFailure(lv800::LV800_PackImageTo1Bit(mode, record));
}

int LV800N_RotateImage(int angle, ScanImage* record) {
    const int status = lv800::LV800_RotateImage(angle, record);
    // Only missing data is mapped to the driver's failure; the status for an unsupported angle
    // passes through unchanged.
    return status == TOLMARIX_NO_IMAGE_DATA ? kFailure : status;
}

int LV800N_ScaleImageHeight(ScanImage* record) {
    return AnyFailure(shared::StretchPrintImage(record, kStretchedLines, kPrintCanvasLines));
}

int PreparePrintCanvas(ScanImage* record, const char* path, uint32_t* height) {
    if (const int status = LV800N_LoadBmp(record, path)) return status;
    // The loader refuses a damaged header; an empty image has nothing to print either.
    if (record->width < 1 || record->width > lv800::kPrintHeadDots || record->height < 1 ||
        record->height > kPrintCanvasLines || record->bits > kMaxBits)
        return kFailure;
    // Taken before the canvas step, which replaces the record's height with 200: a 120-line
    // picture reports 120.
    if (height != nullptr) *height = static_cast<uint32_t>(record->height);
    if (const int status = LV800N_FlipToPrintCanvas(0, record)) return status;
    // Packing needs the 8-bit canvas made just above, so a one-bit source is also placed first and
    // then packed again.
    return LV800N_PackImageTo1Bit(kPackMode, record);
}

}  // namespace tolmarix::lv800n
