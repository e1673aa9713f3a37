// The A6's print-image steps and print-head requests that no export reaches, over the PTW5
// family's: the A6 resamples to its print lines (the height of the last stored image) and has a
// left-to-right mirror of its own.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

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

}  // namespace tolmarix::a6
