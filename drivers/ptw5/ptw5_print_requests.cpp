#include "drivers/ptw5/ptw5_print_requests.h"

#include "api/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "drivers/ptw5/ptw5_print_head.h"
#include "drivers/ptw5/ptw5_requests.h"

namespace tolmarix::ptw5 {

int PTW5_SetPrintReadArea(uint32_t lines) {
    return StatusOf(LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                              lines * kPrintLineBytes));
}

int PTW5_SetTPHMove(uint32_t value) { return StatusOf(Cmd2_WriteTphMoveSpeed(value / 2, value)); }

int PTW5_SetTPHDensity(uint8_t density) {
    if (Cmd2_WriteDensity(density) != 1) return 4;
    g_density = density;
    return 0;
}

int PTW5_TPHMoveRaw() { return StatusOf(Cmd2_TphMove()); }
int PTW5_TPHUp() { return StatusOf(Cmd2_TphUp()); }

}  // namespace tolmarix::ptw5
