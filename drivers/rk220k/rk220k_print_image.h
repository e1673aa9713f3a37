// The colour model's print images on its 1728-dot head: the family's print-image steps
// (drivers/shared/print_image.h) as the colour driver takes them. A BMP file of 1 or 8 bits is
// loaded, mirrored left to right into an 8-bit image of its own stored row length, laid on a
// white canvas 1728 dots wide at a column offset, and packed to lines of 216 bytes, as many
// lines as the file has.
//
// Each step works on the record in place (data from malloc, the old buffer freed) and answers
// 11 for an absent record or one without data, 12 for a geometry it cannot take, leaving the
// record as it was; else 0. Those that take a print image from a file keep its geometry in
// print_bpl, print_height and print_width.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::rk220k {

inline constexpr int32_t kHeadDots = 1728;
inline constexpr int32_t kHeadLineBytes = 216;  // a packed line of the head

// The BMP file (1 or 8 bits) into the record, its rows in file order; print_bpl the row stride,
// print_height and print_width the file's. 0; 11 no record; 10 the file does not open or is no
// usable BMP; 12 another depth.
int RK220K_LoadPrintBmp(ScanImage* record, const char* path);
// The image mirrored into a white 8-bit image as wide as its stored row (the stride at 8 bits,
// 8 × the stride at 1 bit): image column x lands in column P - 1 - x; the columns of a row's
// fill stay white. `value` has no effect. print_bpl and print_width become P.
int RK220K_FlipTo8Bit(uint32_t value, ScanImage* record);
// An 8-bit record laid on a white canvas of 1728 columns, its height kept: each row of a record
// up to 1728 wide at columns offset to offset + width - 1 (what would fall past the canvas is
// dropped), of a wider record its last 1728 bytes at columns 0 to 1727.
int RK220K_PlaceOn1728Canvas(ScanImage* record, uint32_t offset);
// An 8-bit record packed to one bit a dot (mode 1, the only mode): rows of ((width + 31) & ~31)
// / 8 bytes, a bit 1 where the value is above 128 and odd. 8 for another mode.
int RK220K_PackImageTo1Bit(uint32_t mode, ScanImage* record);
// The record as a BMP file, rows written one at a time, 3790 pixels per metre. 0; 10 an empty
// name or a file that cannot be created or written; 11 no data.
int RK220K_SaveImageBmp2(const char* path, const ScanImage* record);

// No exported operation calls these.
// `lines` white rows in front of an 8-bit record.
int RK220K_ShiftImageDown(ScanImage* record, int32_t lines);
// A quarter, half or three-quarter turn of an 8-bit record (8 for another angle).
int RK220K_RotateImage(int angle, ScanImage* record);
// An 8-bit record's rows right-aligned on a white canvas 384 bytes wide; a wider row keeps its
// last 384 bytes.
int RK220K_PlaceOn384Canvas(ScanImage* record);

}  // namespace tolmarix::rk220k
