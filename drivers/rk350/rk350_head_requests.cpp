/*
 * Sends the head reset and print density requests, keeping g_density at the value the device last
 * accepted or reported. The public density calls test the scanner state first, then hand on to the
 * plain ones.
 */
#include "drivers/rk350/rk350_head_requests.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kMaxDensity = 127;

}  // namespace

int RK350_ResetHead() {
    Cmd1_WriteBDelay(0);
    return FromCommand(Cmd1_TphMove());
}

int RK350_SetDensity(uint8_t density) {
    if (Cmd1_WriteDensity(density) != 1) return TOLMARIX_DEVICE_ERROR;
    // Set only after the request succeeded, so a failure keeps the earlier density.
    g_density = density;
    return TOLMARIX_OK;
}

int RK350_GetDensity(uint8_t* density) {
    if (density == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t byte = 0;
    if (Cmd1_ReadDensity(byte) != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = byte;
    *density = byte;
    return TOLMARIX_OK;
}

int RK350_VQ_SetDensity(uint32_t density) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // The range is tested before narrowing to a byte, where 256 would turn into 0.
    if (density > kMaxDensity) return TOLMARIX_OUT_OF_RANGE;
    return RK350_SetDensity(static_cast<uint8_t>(density));
}

int RK350_VQ_GetDensity(uint8_t* density) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return RK350_GetDensity(density);
}

}  // namespace tolmarix::rk350
