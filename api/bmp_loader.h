// Loads uncompressed BMP files into ScanImage records.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix {

// Reads the rows in file order from the fixed pixel offset of the depth (62 at 1 bit, 1078 at
// 8 bits) into a new zero-filled buffer from malloc. 0; 11 absent record; 10 name empty, file
// not opened or not a usable BMP (magic, 40-byte information header, compression, width and
// height, the file too short for its rows); 12 a depth other than 1 and 8. The record's old data
// is released with free only once the new image is in.
int LoadBmp(ScanImage* image, const char* path);

// Where a file's rows start: at the fixed offset of its depth after a 40-byte information
// header and a full palette, or where its file header says (after an information header of 40
// bytes or more).
enum class BmpRowsAt { DepthOffset, HeaderOffset };

enum class BmpRead { Ok, NotOpened, NotUsable, Depth };

// A file's rows as they lie in it, stride × height bytes from malloc.
struct BmpRows {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    uint64_t bytes = 0;
    uint8_t* data = nullptr;
};

// Opens the file and checks its headers before they size anything: the magic and the
// information header (NotUsable), the depth (`depth_ok`, else Depth), no compression, a width
// and a height above 0, and a file that holds every row it declares (NotUsable). Ok with the
// rows read, the caller then owning them.
BmpRead ReadBmpRows(const char* path, bool (*depth_ok)(int32_t bits), BmpRowsAt at,
                    BmpRows& rows);

}  // namespace tolmarix
