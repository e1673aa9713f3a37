/*
 * Fits the shared print-image steps to this driver: PrintHeadOf turns the state's print size into
 * the shape those steps take, and the other functions pass the record on. A store uses them in the
 * order load, canvas, blank rows, packing.
 */
#include "drivers/rk220/rk220_print_image.h"

#include "core/bmp_loader.h"
#include "core/bmp_writer.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::rk220 {

shared::PrintHeadShape PrintHeadOf(const Rk220State& s) {
    // Built from the state at each call, so a changed tph_width or tph_height counts from the next
    // step on.
    return {.dots = s.tph_width, .lines = s.tph_height, .mirrored = true, .column = 0};
}

int RK220_LoadBmp(ScanImage* record, const char* path) { return LoadBmp(record, path); }

int RK220_FlipToPrintCanvas(ScanImage* record, const Rk220State& s) {
    return shared::PlaceOnPrintCanvas(record, PrintHeadOf(s));
}

int RK220_ShiftImageDown(ScanImage* record, int32_t lines) {
    return shared::PutBlankRowsInFront(record, lines);
}

int RK220_PackImageTo1Bit(ScanImage* record) { return shared::PackPrintImage(record); }

int RK220_RotateImage(int angle, ScanImage* record) { return shared::RotatePrintImage(angle, record); }

int RK220_ScaleImageHeight(ScanImage* record, const Rk220State& s) {
    return shared::StretchPrintImage(record, s.tph_height);
}

int RK220_SaveImageBmp2(const char* path, const ScanImage* record) {
    // The name is judged first, so an empty name together with a missing record answers
    // TOLMARIX_FILE_ERROR.
    if (path == nullptr || path[0] == '\0') return TOLMARIX_FILE_ERROR;
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // With the data present, the row writer's 11 can only be the file.
    const int status = SaveBmpRows(path, record);
    return status == TOLMARIX_NO_IMAGE_DATA ? TOLMARIX_FILE_ERROR : status;
}

}  // namespace tolmarix::rk220
