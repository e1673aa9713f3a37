// The PTW5 driver's print-head requests: each sends command-set-2 requests and answers 0 when
// they went through and 4 when one failed.
#pragma once

#include <cstdint>

namespace tolmarix::ptw5 {

// Request 0x91 with the ROM image's flash address and, when that went through, 0xB4 loading
// 24 × lines bytes of it into buffer 1, where the print takes it from.
int PTW5_SetPrintReadArea(uint32_t lines);
// Request 0x9B with value / 2 and value.
int PTW5_SetTPHMove(uint32_t value);
// Request 0xC4 with the density; on success the connection's print density keeps it.
int PTW5_SetTPHDensity(uint8_t density);
int PTW5_TPHMoveRaw();  // request 0x87
int PTW5_TPHUp();       // request 0x8B
// Request 0x96 with 24 bytes a line (bit 15 clear, whichever image) and `lines`: how firmware
// without per-image geometry learns the size of what it prints.
int PTW5_SetPrintLines(uint32_t lines);

// No operation calls the following.

int PTW5_TPHDown();  // request 0x8C
// Request 0x5B with 4 bytes: the ROM image's lines (its second u16) into `lines` on success.
int PTW5_ReadRomImageLines(uint32_t& lines);
// Request 0x5C: the first of its two values into `speed` on success.
int PTW5_ReadTPHMoveSpeed(uint32_t& speed);
// Request 0xC4 from the device: the density into `density`, and on success into the
// connection's print density.
int PTW5_GetTPHDensity(uint8_t& density);

}  // namespace tolmarix::ptw5
