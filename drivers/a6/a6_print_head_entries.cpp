// The A6 driver's print-head entries.
#include <optional>

#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_print_head.h"
#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

// Works on the driver's global state, the same one the print entries pass, so a later print sees
// the line count this store leaves.
int A6_SaveTPHImage0(const char* path) {
    return ptw5::StorePrintImage(g_a6.family, kA6PrintHead, ptw5::PrintArea::Rom, path);
}

int A6_SaveTPHImage1(const char* path) {
    return ptw5::StorePrintImage(g_a6.family, kA6PrintHead, ptw5::PrintArea::Ram, path);
}

// Without a mode the optional stays empty, keeping this call distinct from a directional print
// with mode 0.
int A6_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return ptw5::PrintStoredImage(g_a6.family, kA6PrintHead, image, length, std::nullopt);
}

int A6_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode) {
    return ptw5::PrintStoredImage(g_a6.family, kA6PrintHead, image, length, mode);
}

}  // namespace tolmarix::a6
