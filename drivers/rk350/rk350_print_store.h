// Storing print images in the RK350 family's scanners: the ROM image in device flash at
// 0x70000 (buffer selector 1) and the RAM image in the device's buffer (selector 2). The image,
// a 1- or 8-bit BMP file or a caller's record, is laid on the head's canvas, packed one bit a
// dot, sent twice, and its geometry (bytes per line, lines) recorded in the driver state and in
// the device (request 0x96). The preparation is the family tree's (drivers/shared/print_image.h).
//
// Answers: 0 stored; 10 the file does not open or is no usable BMP; 11 no record or no data;
// 12 a depth other than 1 or 8 bits, an image wider than the head, or more lines than the
// device's print area holds; 4 a request or transfer failed (what was already sent stays in the
// device).
#pragma once

#include <cstdint>
#include <span>

#include "drivers/rk350/rk350_state.h"
#include "drivers/shared/print_image.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

inline constexpr int32_t kHeadDots = 192;
// The stored image ends with the device's data area: 0x30000 bytes from 0x70000.
inline constexpr uint32_t kPrintAreaBytes = 0x30000;

enum class PrintArea { Rom, Ram };

// The RK350's canvas for this image: 192 dots, the image's own height, mirrored left to right;
// an 8-bit row lies against the canvas's right edge (column x at dot 191 - x), a 1-bit row
// against dot P - 1, P its width rounded up to 32.
shared::PrintHeadShape Rk350HeadFor(const ScanImage& image);

// The image of the record (which the store prepares in place) on `head`, sent to the area:
// ROM, twice 0x91 (0x70000), 0xB1, 0x92 (selector 1) and the raster, then 0x97 (selector 1);
// RAM, twice 0x92 (selector 2) and the raster. The geometry then holds the new pair, and 0x96
// sends it. Every request and transfer counts.
int StorePrintImage(ScanImage& image, const shared::PrintHeadShape& head, PrintArea area,
                    Rk350State& s);

// Whether `lines` packed lines of `line_bytes` fit the device's print area.
bool FitsPrintArea(int64_t lines, int32_t line_bytes);
// Each image goes to the device twice.
inline constexpr int kStorePasses = 2;
// The packed image, `lines` lines of `line_bytes`, sent to the area as StorePrintImage sends it
// (`passes` times); the geometry then holds the new pair, and 0x96 sends it.
int SendPrintImage(std::span<const uint8_t> raster, int32_t line_bytes, int32_t lines,
                   PrintArea area, Rk350State& s, int passes = kStorePasses);
// What a RAM store from a file does first: 6 while the scanner is off and 15 while the motor
// runs; else a pause of 200 ms, and 0.
int PrepareRamStore();

// The BMP file as the ROM image.
int RK350_SaveRomImageFromBmp(const char* path, Rk350State& s = g_rk350);
// The BMP file as the RAM image: 6 while the scanner is off and 15 while the motor runs, before
// the file is opened; then a pause of 200 ms.
int RK350_SaveRamImage(const char* path, Rk350State& s = g_rk350);
// The BMP file as the RAM image, without the tests and the pause.
int RK350_SaveRamImageFromBmp(const char* path, Rk350State& s = g_rk350);
// The record, taken over with its data (both from malloc and released on every path), as the
// RAM image; no scanner or motor test and no pause.
int StoreRecordAsRamImage(ScanImage* image, Rk350State& s = g_rk350);

}  // namespace tolmarix::rk350
