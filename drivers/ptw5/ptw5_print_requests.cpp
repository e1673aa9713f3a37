/*
 * Wraps the print-head requests of command set 2, turning each outcome into 0 or 4 with no retry.
 * The one value it keeps is g_density, which changes only after a density request went through and
 * which the PTW5's print preparation sends again before each print. The read-area request has to
 * precede a print of the ROM image, since the print takes it from buffer 1.
 */
#include "drivers/ptw5/ptw5_print_requests.h"

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "drivers/ptw5/ptw5_print_head.h"
#include "drivers/ptw5/ptw5_requests.h"

namespace tolmarix::ptw5 {

int PTW5_SetPrintReadArea(uint32_t lines) {
    return StatusOf(LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                              lines * kPrintLineBytes));
}

// The half is rounded down: 2 goes out as 1 and 2, 3 as 1 and 3.
int PTW5_SetTPHMove(uint32_t value) { return StatusOf(Cmd2_WriteTphMoveSpeed(value / 2, value)); }

int PTW5_SetTPHDensity(uint8_t density) {
    if (Cmd2_WriteDensity(density) != 1) return 4;
    g_density = density;
    return 0;
}

int PTW5_TPHMoveRaw() { return StatusOf(Cmd2_TphMove()); }
int PTW5_TPHUp() { return StatusOf(Cmd2_TphUp()); }

int PTW5_SetPrintLines(uint32_t lines) {
    return PTW5_SetPrintImageGeometry(1, kPrintLineBytes, lines);
}
int PTW5_TPHDown() { return StatusOf(Cmd2_TphDown()); }

int PTW5_ReadRomImageLines(uint32_t& lines) {
    uint32_t bytes_per_line = 0, rom_lines = 0;
    if (Cmd2_ReadPrintImageInfo4(bytes_per_line, rom_lines) != 1) return 4;
    lines = rom_lines;
    return 0;
}

int PTW5_ReadTPHMoveSpeed(uint32_t& speed) {
    uint32_t first = 0, second = 0;
    if (Cmd2_ReadTphMoveSpeed(first, second) != 1) return 4;
    speed = first;
    return 0;
}

int PTW5_GetTPHDensity(uint8_t& density) {
    if (Cmd2_ReadDensity(density) != 1) return 4;
    g_density = density;
    return 0;
}

}  // namespace tolmarix::ptw5
