// The shared grey-scale BMP writer: a ScanImage as an uncompressed BMP file.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix {

// Writes `pages` sides of the record (height × pages rows) with a grey palette and the image
// resolution's pixels per metre. 0; 10 empty or absent name, file not creatable or not fully
// written (the file is removed); 11 absent record or no data; 8 width or height of 0 or less,
// a depth other than 1, 4, 8, 16 or 24, pages other than 1 or 2, or a size the format cannot hold.
int SaveBmp(const char* path, const ScanImage* image, uint32_t pages);

// As SaveBmp for one page, with 3790 pixels per metre whatever the resolution, a 4-bit palette in
// steps of 17, and the rows written one at a time; 11 where SaveBmp answers 10 for the file.
int SaveBmpRows(const char* path, const ScanImage* image);

}  // namespace tolmarix
