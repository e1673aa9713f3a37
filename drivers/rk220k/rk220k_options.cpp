/*
 * Sends one option or table request per function and turns the command set's answer into a status;
 * setting the use option also updates the driver state.
 */
#include "drivers/rk220k/rk220k_options.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

int RK220K_EndUsbCheck() {
    // The close calls this before RK220K_ScannerOff, which clears the flag; in the other order the
    // request would be skipped.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_EndUsbCheck());
}

int RK220K_SetUseOption(uint32_t a, uint32_t b) {
    if (Cmd1_WriteUseOption(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    g_rk220k.use_option = {a, b};
    // The answer is dropped: the device has already taken the pair, so the result stays 0.
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    return TOLMARIX_OK;
}

int RK220K_ReadTableE0(std::span<uint8_t, kTableE0Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE0(buffer));
}
int RK220K_ReadTableE1(std::span<uint8_t, kTableE1Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE1(buffer));
}
int RK220K_WriteTableSelect(uint32_t value) { return FromCommand(Cmd1_WriteTableSelect(value)); }
int RK220K_ReadTableE2(std::span<uint8_t, kTableE0Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE2(buffer));
}
int RK220K_ReadTableE3(std::span<uint8_t, kTableE1Bytes> buffer) {
    return FromCommand(Cmd1_ReadTableE3(buffer));
}

}  // namespace tolmarix::rk220k
