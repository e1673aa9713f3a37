// The RK350's print entries and its print and scan.
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_print.h"
#include "drivers/rk350/rk350_print_scan.h"

namespace tolmarix::rk350 {

namespace {
// Must not be 0: a zero direction would make the plain print skip the head preparation and the
// sheet checks.
constexpr uint32_t kForward = 1;
}  // namespace

int RK350_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return A6_KM_TPHPrint(image, length, kForward);
}

int RK350_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    return A6_KM_TPHPrint(image, length, direction);
}

// Binds the shared print-and-scan to the RK350's variant and global state, the same state that the
// print entries above use by default.
int RK350_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value) {
    return PrintAndScan(image, printImage, length, value, kRk350Variant, g_rk350);
}

}  // namespace tolmarix::rk350
