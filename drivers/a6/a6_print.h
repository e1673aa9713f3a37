// The A6 driver's thermal print head, over the PTW5 family's print-head operations: images of
// at most 192 × 260 pixels, always mirrored, the device told nothing at store time; each print
// sends the print lines of the last stored image, whichever image it prints. Also the print-image
// steps and print-head requests that no export reaches, over the PTW5 family's: the A6 resamples
// to its print lines (the height of the last stored image) and has a left-to-right mirror of its
// own; and the stored print images read back into files.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"
#include "drivers/ptw5/ptw5_print.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

extern const ptw5::PrintHeadVariant kA6PrintHead;

// Request 0xC4 with the density, which the connection's print density then keeps; a density of
// 128 or more is refused with 4 and nothing sent.
int A6_SetTPHDensity(uint8_t density);
// Request 0x96 with 24 bytes a line and `lines`, the image bit clear: 0 or 4.
int A6_SetPrintLines(uint32_t lines);
// Request 0x9B with the two values: 0 or 4.
int A6_SetTPHMove(uint32_t first, uint32_t second);

// No export reaches the following.

// An 8-bit record, rows `width` bytes apart: each row's pixel x to column width - 1 - x, the
// size kept. 0; 11 no record or no data; 12 another depth.
int A6_MirrorImage(ScanImage* record);
// An 8-bit record stretched to the print lines by repeating rows (as the RK220 family does).
int A6_ResampleToPrintLines(ScanImage* record, const A6State& a = g_a6);
// `rows` white rows in front of an 8-bit record; 11 without data.
int A6_AddTopMargin(ScanImage* record, int32_t rows);
// An 8-bit record turned by 90, 180 or 270 degrees; 8 for another angle.
int A6_RotateImage(int angle, ScanImage* record);
// The record as a BMP file at 3790 pixels per metre: 0; 10 an empty name or a file that cannot
// be created; 11 no data.
int A6_SaveImageBmp(const char* path, const ScanImage* record);

// One request each: 0, or 4 when it failed; a read's value is written only on success.
int A6_TPHDown();                              // OUT 0x8C
int A6_ReadRomImageLines(uint32_t& lines);     // IN 0x5B, 4 bytes: the second u16
int A6_ReadTPHMoveSpeed(uint32_t& speed);      // IN 0x5C: the first u16
int A6_GetTPHDensity(uint8_t& density);        // IN 0xC4: also the connection's print density

// 24 × lines bytes of the ROM image, loaded from flash into buffer 1 (requests 0x91, 0xB4) and
// read from it (0x9A), into a new file; of the RAM image in buffer 2 (0x9A alone). 0 done; 4 a
// request or the read failed; 10 the file cannot be made (nothing sent); 8 lines outside 1 to
// 65535.
int A6_DumpPrintMemory(const char* path, int32_t lines);
int A6_DumpPrintArea(const char* path, int32_t lines);

}  // namespace tolmarix::a6
