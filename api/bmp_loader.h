// Loads a 1- or 8-bit BMP file into a ScanImage.
#pragma once

#include "tolmarix.h"

namespace tolmarix {

// Reads the rows in file order from the fixed pixel offset of the depth (62 at 1 bit, 1078 at
// 8 bits) into a new zero-filled buffer from malloc. 0; 11 absent record; 10 name empty, file
// not opened or not a usable BMP (magic, 40-byte information header, compression, width and
// height, the file too short for its rows); 12 a depth other than 1 and 8. The record's old data
// is released with free only once the new image is in.
int LoadBmp(ScanImage* image, const char* path);

}  // namespace tolmarix
