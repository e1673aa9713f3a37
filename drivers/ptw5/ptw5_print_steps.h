// The PTW5's print-image steps by name, over the family's shared steps, and the print-head
// operations that no export reaches: a record stored as the RAM image, and the stored images
// read back into files.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

// A 1- or 8-bit BMP file into the record, rows in file order: 0; 11 no record; 10 the file does
// not open or is no usable BMP; 12 another depth. The record is unchanged on failure.
int PTW5_LoadBmp(ScanImage* record, const char* path);
// The record on the 192-dot canvas of the state's firmware class (8 bits, the image's height);
// columns past the canvas are dropped. 11 without data; 12 a geometry it cannot take.
int PTW5_WidenToPrintWidth(ScanImage* record, const Ptw5State& s = g_ptw5);
// An 8-bit record turned by 90, 180 or 270 degrees; 8 for another angle.
int PTW5_RotateImage(int angle, ScanImage* record);

// No operation calls the following.

// `rows` white rows in front of an 8-bit record; 11 without data.
int PTW5_AddTopMargin(ScanImage* record, int32_t rows);
// The record as a BMP file at 3790 pixels per metre, rows written one at a time: 0; 10 an empty
// name or a file that cannot be created; 11 no data.
int PTW5_SaveImageBmp(const char* path, const ScanImage* record);
// A copy of the record stored as the RAM image (StorePrintRecord).
int PTW5_SaveTPHImageBuffer(const ScanImage* record, Ptw5State& s = g_ptw5);
// 24 × lines bytes of the ROM image, loaded from flash into buffer 2 (requests 0x91, 0xB4) and
// read from it (0x9A), into a new file; of buffer 1 as it stands (0x9A alone). 1 when the bytes
// arrived and went into the file; 0 when the file cannot be made (nothing sent), a request or
// the read failed, or lines lie outside 1 to 65535.
int PTW5_DumpPrintMemory(const char* path, int32_t lines);
int PTW5_DumpPrintArea(const char* path, int32_t lines);

}  // namespace tolmarix::ptw5
