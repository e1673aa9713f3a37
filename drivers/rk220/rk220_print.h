// The RK220 family's print images and printing. The ROM image is stored in device flash (buffer
// selector 1, flash address 0x70000), the RAM image in the device's buffer (selector 2). The
// image, a BMP file or a caller's record, is prepared on the driver's print-head canvas and sent
// as its packed raster: 260 lines of 24 bytes for the 192 × 260 canvas; the print prints the
// stored image on the print head. Each operation takes the driver state it works on (the RK220's
// own by default), so that the RK220G uses them with its own. The RK220's print-head entries are
// defined beside them.
//
// Store answers: 0 stored; 10 the file does not open or is no usable BMP; 12 a depth other than
// 1 or 8 bits, or an image larger than the print head; 4 a request or the transfer failed (what
// was already sent stays in the device).
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220/rk220_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// ---- storing print images ----

// The BMP file as the ROM image: requests 0x91 (0x70000), 0xB1, 0x92 (selector 1), the raster on
// the bulk-out pipe, request 0x97 (selector 1), stopping at the first failure.
int RK220_SaveTPHData(const char* path, Rk220State& s = g_rk220);
// The BMP file as the RAM image, `lines` + lines / 10 white lines in front of the canvas:
// request 0x92 (selector 2), then the raster. 8 for negative lines.
int RK220_SaveTPHDataOffset(const char* path, int32_t lines, Rk220State& s = g_rk220);
// The BMP file as the ROM image for area 0 (RK220_SaveTPHData), as the RAM image for any other
// area (RK220_SaveTPHDataOffset with no lines in front).
int StorePrintFile(const char* path, uint32_t area, Rk220State& s);
// The caller's record (1 or 8 bits, at most the print-head size) as the RAM image. The record and
// its data, both from malloc, are released on every path; 11 for a record without data (nothing
// sent) or no record at all (nothing to release).
int RK220_SaveTPHRecord(ScanImage* image, Rk220State& s = g_rk220);

// No operation calls the following.

// As RK220_SaveTPHData and RK220_SaveTPHDataOffset(path, 0), except: 6 while the scanner is off
// and 15 while the motor runs, tested first; the size limits are 192 dots and 260 lines whatever
// the state holds; the state's print image width and height then take the BMP's own, and the
// canvas is that size.
int RK220_StoreTPHImageFlash(const char* path, Rk220State& s = g_rk220);
int RK220_StoreTPHImageRAM(const char* path, Rk220State& s = g_rk220);
// The stored ROM image read back into a file, created or emptied first (10 when it cannot be):
// requests 0x91, 0xB4 and 0x9A (selector 1, lines × 24 bytes), then those bytes from the
// bulk-in pipe. 8 for lines outside 1 to 65535; 4 for a failed request or read.
int RK220_ReadTPHFlashToFile(const char* path, int32_t lines);
// As RK220_ReadTPHFlashToFile with request 0x9A alone: the print buffer as it stands.
int RK220_ReadTPHDataToFile(const char* path, int32_t lines);

// ---- printing ----

// The print sequence: 7 (nothing sent) on version bytes below the variant's first printing one;
// 6 while the scanner is off, 15 while the motor runs, 8 for a negative length (nothing sent). Then density (the connection state's byte),
// print geometry, the ROM image into the print buffer, the head move speed pair, the head move
// and 100 ms, the print direction value 1, 100 ms, the paper sensors (no sheet or a failed read:
// 4, the head left where it is), the print request (image 0 the ROM image, any other value the
// RAM image; the steps of the length; direction 1) and the head raised. The answers of the steps
// before the sheet test and of the head raise are not used: 0 when the print request succeeded,
// else 4.
int PrintStoredImage(uint32_t image, int32_t length, Rk220State& s, const Variant& v);

// The parts of a print before and after its sheet test, for the family's print sequences.
// Density, print geometry (the state's print image height), the stored ROM image into the print
// buffer and the state's head move speed pair; their answers are not used.
void PreparePrint(uint32_t density, Rk220State& s);
// The print request with the steps of `length` (image in bits 0-6, direction in bit 7), then the
// head raised whatever it answered: 0 when the print request succeeded, else 4.
int SendPrint(uint32_t image, int32_t length, uint32_t direction);

// No operation calls it: the BMP file stored as the RAM image with `lines` + lines / 10 white lines
// in front (a failed store answers its status, nothing printed), then the print request with image
// 1, `lines` as the step count and direction 0 (4 when it fails), then the head raised; 0.
int RK220_PrintTPHDataOffset(const char* path, int32_t lines, Rk220State& s = g_rk220);

}  // namespace tolmarix::rk220
