// The shared grey-scale BMP writer: a ScanImage as an uncompressed BMP file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "tolmarix.h"

namespace tolmarix {

// Writes `pages` sides of the record (height × pages rows) with a grey palette and the image
// resolution's pixels per metre. 0; 10 empty or absent name, file not creatable or not fully
// written (the file is removed); 11 absent record or no data; 8 width or height of 0 or less,
// a depth other than 1, 4, 8, 16 or 24, pages other than 1 or 2, or a size the format cannot hold.
int SaveBmp(const char* path, const ScanImage* image, uint32_t pages);

// As SaveBmp for the image a scan to a file brought: a record of no rows (the device sent none)
// is written as a picture of no rows, its headers and palette only, and answers 0.
int SaveScannedBmp(const char* path, const ScanImage* image, uint32_t pages);

// As SaveBmp for one page, with 3790 pixels per metre whatever the resolution, a 4-bit palette in
// steps of 17, and the rows written one at a time; 11 where SaveBmp answers 10 for the file.
int SaveBmpRows(const char* path, const ScanImage* image);

// The fields of the file header and the information header that differ between files.
struct BmpHeaderFields {
    uint32_t width = 0;
    uint32_t height = 0;  // positive: the first row stored is the picture's bottom row
    uint32_t bits = 0;
    uint32_t off_bits = 0;     // headers and palette
    uint32_t image_bytes = 0;  // rows × stride
    uint32_t pels_per_meter = 0;
};

inline constexpr uint32_t kBmpHeaderBytes = 54;

// The two headers, field by field in the format's order: "BM", the file's size, two reserved
// words 0, the pixel offset; a 40-byte information header of one plane, no compression and no
// colour counts.
std::array<uint8_t, kBmpHeaderBytes> BmpHeaders(const BmpHeaderFields& fields);

enum class FileWrite { Written, NotCreated, Failed };

// Creates the file (bytes as they are, no text translation), lets `write` fill it and closes
// it; a file that `write` reports as not fully written, or that does not close cleanly, is
// removed: a truncated picture is worse than none.
FileWrite WriteWholeFile(const char* path, const std::function<bool(std::FILE*)>& write);

}  // namespace tolmarix
