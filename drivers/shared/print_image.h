// Print-head image preparation shared by the drivers with a thermal print head: an image of 1 or
// 8 bits per pixel becomes a white 8-bit canvas as wide as the head, the image placed on it, and
// the canvas is packed to one bit per dot. Each driver describes its head with a PrintHeadShape.
//
// The steps work on a ScanImage in place: each builds a new data buffer with malloc, frees the
// record's old one and sets width, height and bits per pixel. The kernels beneath them work on
// spans, so that a caller with buffers of its own needs no record.
#pragma once

#include <cstdint>
#include <span>

#include "tolmarix.h"

namespace tolmarix::shared {

// The canvas a driver's head prints and where an image lands on it.
struct PrintHeadShape {
    int32_t dots = 192;    // canvas columns: the head's dots per line
    int32_t lines = 260;   // canvas rows; 0 keeps the source image's height
    bool mirrored = true;  // left to right: image column x lands at `column` + P - 1 - x, P the
                           // stored row's length in pixels (the stride at 8 bits, 8 × stride at
                           // 1 bit); unmirrored at `column` + x
    int32_t column = 0;    // canvas column where the stored row begins
};

// The bytes of a packed line of `width` dots: whole 32-bit words (24 for 192 dots).
constexpr int32_t PackedLineBytes(int32_t width) { return ((width + 31) & ~31) / 8; }

// The value a canvas byte packs to: 1 exactly when it is above 128 and odd.
constexpr uint8_t PrintBit(uint8_t value) { return (value >> 7) & value & 1; }

// Lays the first `rows` stored rows of `source` (1 or 8 bits; another depth's row bytes are taken
// as 8-bit pixels) on `canvas`, rows of `head.dots` bytes, which the caller has filled with
// white. Only image pixels are placed: a stored row's fill bits and bytes are not, and columns
// that fall outside the canvas are dropped. A set bit of a 1-bit image gives 255, a clear bit 0,
// whatever the file's palette said. Canvas row r holds stored row r.
void PlaceImageRows(const ScanImage& source, const PrintHeadShape& head, int32_t rows,
                    std::span<uint8_t> canvas);

// Packs `rows` 8-bit rows of `width` bytes into lines of PackedLineBytes(width): column 8k + j in
// bit 7 - j of byte k, the bits past the width 0.
void PackPrintRows(std::span<const uint8_t> grey, int32_t width, int32_t rows,
                   std::span<uint8_t> packed);

// The record steps. Each answers 11 for an absent record or one without data, leaving it as it
// was; 12 for a geometry it cannot take (stated per step), also leaving it unchanged; else 0.

// The image placed on a white canvas of the head's size (a height of 0: the image's own). 12 for
// a width or height below 1, a negative depth, or a canvas too large to allocate.
int PlaceOnPrintCanvas(ScanImage* record, const PrintHeadShape& head);

// `rows` white rows in front of an 8-bit record whose rows are `width` bytes long. 12 for
// another depth, a negative count or a size too large to allocate.
int PutBlankRowsInFront(ScanImage* record, int32_t rows);

// An 8-bit record whose rows are `width` bytes long packed to one bit per dot, width and height
// kept. 12 for another depth or a negative size.
int PackPrintImage(ScanImage* record);

}  // namespace tolmarix::shared
