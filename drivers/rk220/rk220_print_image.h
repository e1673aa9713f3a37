// The RK220's print images: the family's print-image steps on the RK220 print head, a canvas of
// the driver's print image width and height (192 dots by 260 lines) with the image mirrored left
// to right from the far end of its stored row. Each step takes the driver state whose print head
// it prepares for (the RK220's own by default), so that the RK220G uses them with its own.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"
#include "drivers/shared/print_image.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// The driver's print head as the preparation steps see it.
shared::PrintHeadShape PrintHeadOf(const Rk220State& s);

// The BMP file (1 or 8 bits) into the record, its rows in file order. 0; 11 no record; 10 the
// file does not open or is no usable BMP (its header is checked before it sizes anything, and
// the file must hold every row it declares); 12 another depth. The record is unchanged on
// failure.
int RK220_LoadBmp(ScanImage* record, const char* path);
// The image on the print-head canvas: image column x lands in canvas column P - 1 - x (P the
// stored row's length in pixels), stored row r in canvas row r; every other dot white.
int RK220_FlipToPrintCanvas(ScanImage* record, const Rk220State& s = g_rk220);
// `lines` white rows in front of an 8-bit record.
int RK220_ShiftImageDown(ScanImage* record, int32_t lines);
// The canvas packed to the print raster: lines of 24 bytes for 192 dots.
int RK220_PackImageTo1Bit(ScanImage* record);
// No operation calls the following three.
int RK220_RotateImage(int angle, ScanImage* record);
// Stretches an 8-bit record to the print image height by repeating rows.
int RK220_ScaleImageHeight(ScanImage* record, const Rk220State& s = g_rk220);
// The record as a BMP file with rows written one at a time (3790 pixels per metre). 0; 10 an
// empty name or a file that cannot be created or written; 11 no data; 8 a geometry the format
// cannot hold.
int RK220_SaveImageBmp2(const char* path, const ScanImage* record);

}  // namespace tolmarix::rk220
