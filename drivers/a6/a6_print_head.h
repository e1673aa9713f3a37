// The A6 driver's thermal print head, over the PTW5 family's print-head operations: images of
// at most 192 × 260 pixels, always mirrored, the device told nothing at store time; each print
// sends the print lines of the last stored image, whichever image it prints.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_print_head.h"

namespace tolmarix::a6 {

extern const ptw5::PrintHeadVariant kA6PrintHead;

// Request 0xC4 with the density, which the connection's print density then keeps; a density of
// 128 or more is refused with 4 and nothing sent.
int A6_SetTPHDensity(uint8_t density);
// Request 0x96 with 24 bytes a line and `lines`, the image bit clear: 0 or 4.
int A6_SetPrintLines(uint32_t lines);
// Request 0x9B with the two values: 0 or 4.
int A6_SetTPHMove(uint32_t first, uint32_t second);

}  // namespace tolmarix::a6
