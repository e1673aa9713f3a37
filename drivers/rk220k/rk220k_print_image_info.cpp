/*
 * Moves the geometry of the stored print images between device and driver; a write does not update
 * g_rk220k here, so a read must follow for the state to show it.
 */
#include "drivers/rk220k/rk220k_print_image_info.h"

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

int RK220K_ReadPrintImageInfo() {
    return FromCommand(Cmd1_ReadPrintImageInfo(g_rk220k.rom_image_info, g_rk220k.ram_image_info));
}

int RK220K_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines) {
    // Both values must fit 16 bits: 65536 would go out as 0.
    return FromCommand(Cmd1_WritePrintImageInfo(static_cast<uint16_t>(area == kRomImageArea ? 0 : 1),
                                                static_cast<uint16_t>(bytes_per_line),
                                                static_cast<uint16_t>(lines)));
}

}  // namespace tolmarix::rk220k
