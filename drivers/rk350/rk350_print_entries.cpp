// The RK350's print entries (VQ_TPHPrint also serves model code 3, on this driver's state).
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_print.h"

namespace tolmarix::rk350 {

namespace {
constexpr uint32_t kForward = 1;
}  // namespace

int RK350_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return A6_KM_TPHPrint(image, length, kForward);
}

int RK350_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    return A6_KM_TPHPrint(image, length, direction);
}

}  // namespace tolmarix::rk350
