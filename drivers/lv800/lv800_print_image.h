// The LV800 family's print images: a 1- or 8-bit BMP file mirrored left to right onto the
// 192-dot head, its far end against the head's last dot (image column x on dot 191 - x), and
// packed to 24 bytes a line, one line for each of the image's rows.
//
// The steps work on a ScanImage in place, as the family tree's print-image steps do: each
// builds a new data buffer and frees the old one. Answers 11 for an absent record or one without
// data.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

inline constexpr int32_t kPrintHeadDots = 192;
inline constexpr uint32_t kPrintLineBytes = 24;
// Lines of 24 bytes that fit from the ROM image's flash address up to the firmware: a taller
// image would be programmed over it.
uint32_t MaxPrintLines();

// The file's rows in file order: 0; 11 no record; 10 the file does not open or is no usable BMP
// (no rows, a damaged header, too short for its rows); 12 a depth other than 1 and 8.
int LV800_LoadBmp(ScanImage* record, const char* path);
// Each row mirrored into an 8-bit row as long as the stored row (the stride at 8 bits, 8 pixels
// a byte at 1 bit): pixel x at column P - 1 - x, every other column white.
int LV800_FlipToPrintWidth(int unused, ScanImage* record);
// The 8-bit rows on a white canvas 192 dots wide, their last column on dot 191. 12 for a row
// longer than the head or a record that is not 8 bits.
int LV800_FitToPrintCanvas(ScanImage* record);
// Mode 1 and an 8-bit record: 24 bytes a line, dot 0 in the high bit, a dot black for a value
// above 128 and odd. Another mode or depth leaves the record without data and answers 11.
int LV800_PackImageTo1Bit(int mode, ScanImage* record);

// The file loaded and put through the three steps. 12, nothing converted, for an image wider
// than the head or taller than MaxPrintLines().
int PreparePrintImage(ScanImage* record, const char* path);

// No operation calls the following two.
// `rows` white rows in front of an 8-bit record.
int LV800_ShiftImageDown(ScanImage* record, int32_t rows);
// A quarter, half or three-quarter turn of an 8-bit record; 8 for another angle.
int LV800_RotateImage(int angle, ScanImage* record);

}  // namespace tolmarix::lv800
