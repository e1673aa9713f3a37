// BMP files as other programs write them: ImageMagick's convert writes them from a grey picture
// the test draws, and reads any file back as the grey picture it shows, so that a test compares
// what the library loads with what an image viewer sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/scan/sheet.h"

namespace tolmarix::testing {

// A grey picture, one byte a pixel, its top row first.
using GreyPicture = sim::SheetFace;

// A picture that tells rows, columns and grey levels apart: a gradient over the upper half, a
// checkerboard of two greys below it, a dark block off the centre and a bright corner mark.
GreyPicture DrawnPicture(int32_t width, int32_t height);

// The kinds of BMP file the tests have the tool write from a grey picture: the options between
// input and output, the output's format prefix, and what the file then holds.
struct ToolBmp {
    const char* what;
    std::string options;
    std::string format;
    int32_t bits;
    uint32_t header;  // information header bytes
    bool as_stored;   // whether its stored pixel values are the picture's (an identity palette)
};
// 8 bits with a palette of the picture's own greys in the 40- and the 124-byte header; 1 bit
// with black first and with white first in the 40-byte header, and black first in the 108-byte
// header.
const std::vector<ToolBmp>& ToolBmps();

// Whether ImageMagick's convert can be run (never under Windows).
bool HaveImageTool();

// Writes the picture through the tool as `path`, converted with `options` (placed between the
// input and the output, which is `path` itself with its format prefix, e.g. "BMP3:x.bmp").
// Whether the tool succeeded.
bool WriteWithImageTool(const GreyPicture& picture, const std::string& options,
                        const std::string& output, const std::string& scratch_dir);

// The grey picture the tool sees in a file (its "gray:" output at 8 bits), or nothing.
std::optional<GreyPicture> ReadWithImageTool(const std::string& path, int32_t width,
                                             int32_t height, const std::string& scratch_dir);

// The picture's rows as a bottom-up BMP stores them at `bits` (8: the grey levels; 1: a set bit
// for a level of 128 or more), each row at the BMP stride with zero fill.
std::vector<uint8_t> StoredRows(const GreyPicture& picture, int32_t bits);

}  // namespace tolmarix::testing
