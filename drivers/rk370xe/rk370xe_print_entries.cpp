// The RK370XE's print-head entries: the stores at a column, the A4 print, the family's print and
// the print and scan, all on this driver's own geometry and state.
#include <charconv>
#include <cstdio>

#include "drivers/rk350/rk350_print.h"
#include "drivers/rk350/rk350_print_scan.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_print.h"
#include "drivers/rk370xe/rk370xe_print_store.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {
namespace {

constexpr uint32_t kForward = 1;

// "pos[%f]" with the decimal point whatever the process's locale.
void PrintPosition(double position) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, position,
                                   std::chars_format::fixed, 6);
    std::printf("pos[%.*s]\n", static_cast<int>(end.ptr - digits), digits);
}

}  // namespace

int RK370XE_VQ_TPHSaveData(const char* path, uint32_t image, uint32_t column) {
    return image == 0 ? RK370XE_SaveRomImageFromBmp(path, column)
                      : RK370XE_SaveRamImage(path, column);
}

// The position is shortened as the print length of a print and scan is.
int RK370XE_VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    const double corrected = rk350::CorrectedPrintLength(static_cast<int32_t>(position));
    PrintPosition(corrected);
    return RK370XE_TphPrint(image, static_cast<uint32_t>(corrected), mode, flag);
}

// The family's print, with the geometry and head move speeds this driver keeps for its own head.
int RK370XE_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return rk350::A6_KM_TPHPrint(image, length, kForward, g_rk370xe);
}

int RK370XE_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value) {
    return rk350::PrintAndScan(image, printImage, length, value, kRk370xeVariant, g_rk370xe);
}

}  // namespace tolmarix::rk370xe
