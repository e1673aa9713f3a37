// Cutting a packed grey record (1, 4 or 8 bits) down to its content while mirroring it left to
// right or turning it by 180 degrees. Content is a run of three or more non-zero bytes, along a
// row or down a byte column, the fill bytes at the end of each row included.
#pragma once

#include <cstdint>
#include <optional>

#include "tolmarix.h"

namespace tolmarix::rk220k {

// The cropped record's size, from the first and last rows and byte columns holding a run.
struct CropSize {
    int64_t height;  // rows
    int64_t bytes;   // bytes of content per row
    int32_t width;   // pixels: the bytes times the pixels per byte
    int64_t stride;  // the bytes rounded up to whole 32-bit words
};

// Nothing when the width in pixels does not fit a record.
std::optional<CropSize> CropSizeOf(int64_t top, int64_t bottom, int64_t left, int64_t right,
                                   int bits);

// Crops in place: the rows from the first to the last holding a run, the byte columns from the
// first to the last holding one. Flag 1 puts each row's bytes in reverse order (mirror), any
// other flag reverses the rows too (turn by 180 degrees); whole bytes move, so at 1 and 4 bits
// the pixels inside a byte keep their order. The new buffer comes from malloc, its fill bytes 0,
// and the old data is released with free. 0; 23 when no row or no column holds a run, or the
// depth is not 1, 4 or 8; 24 without data; 99 when the memory cannot be had. On failure the
// record is unchanged.
int RK220K_CropToContent(ScanImage* image, uint32_t flag);

// The same, as the driver's crop operation.
int RK220K_Crop(ScanImage* image, uint32_t flag);

}  // namespace tolmarix::rk220k
