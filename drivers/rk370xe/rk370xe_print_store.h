// The RK370XE's print images: a 1- or 8-bit BMP file expanded to one byte a pixel (not
// mirrored), placed at a column of the 1728-dot head's rows, packed to 216 bytes a line and
// stored in the ROM area (flash at 0x70000, buffer selector 1) or the RAM area (selector 2) as
// the family stores them (drivers/rk350/rk350_print_store.h). Every store leaves four pictures
// of its steps in the current directory: "rom_a.bmp" to "rom_d.bmp" (ROM) or "ram_a.bmp" to
// "ram_d.bmp" (RAM): the image as loaded, expanded, placed and packed; a picture that cannot be
// written is skipped.
//
// The record steps work in place on a record whose data comes from malloc: each builds a new
// buffer and frees the old one. 11 for an absent record or one without data, 12 for a geometry
// the step cannot take (the record then unchanged), else 0.
#pragma once

#include <cstdint>

#include "core/bmp_loader.h"
#include "tolmarix.h"

namespace tolmarix::rk370xe {

inline constexpr int32_t kHeadDots = 1728;

// As the family's loader (core/bmp_loader.h).
inline int RK370XE_LoadBmp(ScanImage* record, const char* path) { return LoadBmp(record, path); }

// 1 bit: rows of 8 × stride pixels (the width rounded up to 32), a set bit 255 and a clear bit 0
// in the pixel's own column; 8 bits: rows of the width rounded up to 4; the added columns white
// (255). The record becomes 8 bits deep with the new width.
int RK370XE_ExpandTo8Bit(ScanImage* record);
// An 8-bit record on white 1728-byte rows: a row of up to 1728 bytes copied from `column` on (as
// much of it as fits), a wider row's last 1728 bytes whatever the column. 8 for a column above
// 1728.
int RK370XE_PadTo1728(ScanImage* record, uint32_t column);
// An 8-bit record packed one bit a dot, the leftmost in bit 7, 1 for a value above 128 and odd;
// a 1728-dot line gives 216 bytes.
int RK370XE_PackHeadBits(ScanImage* record);
// The record as a BMP file at 3790 pixels per metre, its rows as they lie in the record; 0, 10
// or 11.
int RK370XE_SaveImageBmpFixedRes(const char* path, const ScanImage* record);

// The BMP file at the column as the ROM image (216, lines). 0; 4; 8 a column above 1728; 10 the
// file does not open or is no usable BMP; 12 a depth other than 1 or 8 bits, or more lines than
// the print area holds (910).
int RK370XE_SaveRomImageFromBmp(const char* path, uint32_t column);
// As the ROM store, as the RAM image: 6 while the scanner is off and 15 while the motor runs,
// before the file is opened; then a pause of 200 ms.
int RK370XE_SaveRamImage(const char* path, uint32_t column);
// The RAM store without its tests and its pause.
int RK370XE_SaveRamImageFromBmp(const char* path, uint32_t column);

// No export reaches these.
// White rows in front of an 8-bit record (the family's print-image step).
int RK370XE_AddTopMargin(ScanImage* record, int32_t rows);
// 90, 180 or 270 degrees; 8 for another angle.
int RK370XE_RotateImage(int angle, ScanImage* record);
// An 8-bit record of up to 384 pixels a row against the right end of white 384-byte rows; 12 for
// a wider one.
int RK370XE_PadTo384(ScanImage* record);
// The BMP file expanded, against the right end of 384-dot rows, packed to 48 bytes a line and
// stored as the ROM image (48, lines): request 0x96 with wValue 0x8030.
int RK370XE_SaveRomImagePadded(const char* path);
// The BMP file expanded and packed without the 1728-dot rows (lines of the expanded width) and
// sent once to the RAM area, its pair (bytes per line, lines) recorded.
int RK370XE_SaveRamImageFromBmp2(const char* path);

}  // namespace tolmarix::rk370xe
