/*
 * Mirrors an 8-bit print image in place and stretches one to the print lines held in the driver's
 * state. The other image steps and the print-head requests pass straight to the PTW5 family's
 * functions and return their results unchanged.
 */
#include "drivers/a6/a6_print_steps.h"

#include <algorithm>

#include "drivers/ptw5/ptw5_print_requests.h"
#include "drivers/ptw5/ptw5_print_steps.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::a6 {

int A6_MirrorImage(ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    // A negative width counts as 0, so the conversion to size_t cannot turn it into a huge row
    // length. A height of 0 or less skips the loop and still answers OK.
    const size_t width = static_cast<size_t>(std::max(record->width, 0));
    for (int32_t y = 0; y < record->height; ++y) {
        uint8_t* row = record->data + width * static_cast<size_t>(y);
        // Swapping inside the row needs no second buffer: 1 2 3 becomes 3 2 1, and the middle byte
        // of an odd width stays put.
        std::reverse(row, row + width);
    }
    return TOLMARIX_OK;
}

int A6_ResampleToPrintLines(ScanImage* record, const A6State& a) {
    return shared::StretchPrintImage(record, a.family.print_lines);
}

int A6_AddTopMargin(ScanImage* record, int32_t rows) { return ptw5::PTW5_AddTopMargin(record, rows); }
int A6_RotateImage(int angle, ScanImage* record) { return ptw5::PTW5_RotateImage(angle, record); }
int A6_SaveImageBmp(const char* path, const ScanImage* record) {
    return ptw5::PTW5_SaveImageBmp(path, record);
}

int A6_TPHDown() { return ptw5::PTW5_TPHDown(); }
int A6_ReadRomImageLines(uint32_t& lines) { return ptw5::PTW5_ReadRomImageLines(lines); }
int A6_ReadTPHMoveSpeed(uint32_t& speed) { return ptw5::PTW5_ReadTPHMoveSpeed(speed); }
int A6_GetTPHDensity(uint8_t& density) { return ptw5::PTW5_GetTPHDensity(density); }

}  // namespace tolmarix::a6
