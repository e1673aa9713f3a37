// The LV800N's print images: every image, 1 or 8 bits and at most 192 × 200 pixels, lands on a
// fixed white canvas of 192 dots by 200 lines, mirrored left to right into the canvas's first
// columns (the stored row's pixel x on column P - 1 - x, P the stored row's length in pixels:
// the stride at 8 bits, 8 × stride at 1 bit), and is packed to 24 bytes a line, 4800 in all.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::lv800n {

inline constexpr int32_t kPrintCanvasLines = 200;
inline constexpr uint32_t kPrintCanvasBytes = 24 * kPrintCanvasLines;

// The file's rows in file order: 0, or 99 for every failure.
int LV800N_LoadBmp(ScanImage* record, const char* path);
// The record placed on the canvas, 192 wide, 200 high, 8 bits; only image pixels are drawn (a
// row's fill bits and bytes stay white). 0, 99 without data.
int LV800N_FlipToPrintCanvas(int unused, ScanImage* record);
// Mode 1 and an 8-bit record: 24 bytes a line, dot 0 in the high bit. 0, 99.
int LV800N_PackImageTo1Bit(int mode, ScanImage* record);

// The file loaded, its size tested, and converted to the packed canvas. 99 when the load
// fails or the image is empty, wider than 192 or higher than 200 pixels (nothing converted).
// The source height goes to `height` once the size test passed, when the caller gave one.
int PreparePrintCanvas(ScanImage* record, const char* path, uint32_t* height);

// No operation calls the following two; each works on an 8-bit record of width-byte rows.
// A quarter, half or three-quarter turn; 99 without data, 8 for another angle.
int LV800N_RotateImage(int angle, ScanImage* record);
// The rows stretched by 260 / height and cut at 200 lines, a row repeated where the stretch
// leaves a gap; 99 without data or for a record of another depth or no rows.
int LV800N_ScaleImageHeight(ScanImage* record);

}  // namespace tolmarix::lv800n
