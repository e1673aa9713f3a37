// Loads uncompressed bottom-up BMP files into ScanImage records, pixels as the file's palette
// shows them.
#pragma once

#include <array>
#include <cstdint>

#include "tolmarix.h"

namespace tolmarix {

// Reads a 1- or 8-bit file's rows in file order into a new buffer from malloc, each pixel as its
// palette shows it (see ReadBmpRows). 0; 11 absent record; 10 name empty or file not opened; 12
// a depth other than 1 and 8, or not a usable file (see ReadBmpRows; a file too short for its
// rows too). The record's old data is released with free only once the new image is in.
int LoadBmp(ScanImage* image, const char* path);

enum class BmpRead { Ok, NotOpened, NotUsable, Depth };

// What a file too short for the rows it declares gives: refused, or read as far as it goes with
// the rest 0xFF (only for an image of at most kShortBmpLimit bytes, so that a few bytes of
// headers cannot ask for gigabytes).
enum class ShortBmp { Refused, FilledWhite };
inline constexpr uint64_t kShortBmpLimit = uint64_t{64} << 20;

// A file's rows as they lie in it, stride × height bytes from malloc.
struct BmpRows {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    uint64_t bytes = 0;
    uint8_t* data = nullptr;
};

// Opens the file and checks its headers before they size anything (else NotUsable): the magic,
// an information header of 40, 52, 56, 108 or 124 bytes, the depth (`depth_ok`, else Depth), no
// compression, a width above 0 and a height above 0 (rows stored bottom up), a pixel offset
// from the end of the information header to the end of the file, and rows the file holds (or
// `short_file`). The rows come from the pixel offset. Pixel values pass through the palette (the
// entries the header counts, or 2 to the depth, as far as they lie before the pixels): at 8 bits
// the entry's grey level, (299 R + 587 G + 114 B) / 1000 rounded; at 4 bits that level's upper
// four bits; at 1 bit white (1) for a level of 128 or more, else black (0); a value with no
// entry keeps its value. The fill bits and bytes at the end of each row stay as in the file. Only
// depths 1, 4 and 8 are read, whatever `depth_ok` takes. Ok with the rows read, the caller then
// owning them.
BmpRead ReadBmpRows(const char* path, bool (*depth_ok)(int32_t bits), ShortBmp short_file,
                    BmpRows& rows);

// The byte map that turns a row's bytes at `bits` (1, 4 or 8) into pixel values as the palette
// shows them: the first `count` (at most 2 to the depth) of the blue, green, red, reserved
// entries at `entries`.
std::array<uint8_t, 256> BmpPaletteMap(int32_t bits, const uint8_t* entries, uint32_t count);

}  // namespace tolmarix
