// The PTW5 driver's print-head entries.
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_print_head.h"

namespace tolmarix::ptw5 {

int PTW5_SaveTPHImage0(const char* path) {
    return StorePrintImage(g_ptw5, kPtw5PrintHead, PrintArea::Rom, path);
}

// The raster stays in device buffer 2; no flash is programmed.
int PTW5_SaveTPHImage1(const char* path) {
    return StorePrintImage(g_ptw5, kPtw5PrintHead, PrintArea::Ram, path);
}

// Leaves the print mode as the last directed print set it, and in mode 1 requires a sheet at the
// first sensor.
int PTW5_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return PrintStoredImage(g_ptw5, kPtw5PrintHead, image, length, std::nullopt);
}

int PTW5_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode) {
    return PrintStoredImage(g_ptw5, kPtw5PrintHead, image, length, mode);
}

}  // namespace tolmarix::ptw5
