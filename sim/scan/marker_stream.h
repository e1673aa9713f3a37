// The image stream the RK350 family's firmware sends after a scan start: rows of 8-bit pixels as
// wide as the resolution (864, 1728 or 2592 pixels at 100, 200 or 300 DPI), one after another,
// in transfers of exactly 65024 bytes; the last transfer of the image ends with the end marker.
// Bytes between the last row and the marker are 0.
//
// The rows are taken from a face of a sheet drawn at 200 DPI, at the resolution's pitch in both
// directions, from its bottom row (the front as the upper sensor meets it) or from its top row
// (the back); pixels past the face are white.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/scan/sheet.h"

namespace tolmarix::sim {

inline constexpr uint32_t kMarkerChunkBytes = 65024;

// The four bytes that end an image's last transfer: B9 5D AA 55. Made out of line, where GCC
// does not take the initialiser list of a class holding two shapes as uninitialised.
std::vector<uint8_t> EndMarker();

// How a test wants the stream shaped.
struct MarkerShape {
    std::vector<uint8_t> marker = EndMarker();  // empty: no transfer ends the image
    std::optional<int> chunks;  // transfers of the image whatever the face's length
    int extra_chunks = 0;       // transfers of zeros after the image's last
};

// Pixels per row at a resolution; any but 100 and 200 DPI as 300.
int MarkerRowWidth(int dpi);

// Rows of the face at the resolution, at most `line_number`.
int MarkerRows(const SheetFace& face, int dpi, int line_number);

std::vector<uint8_t> MarkerStream(const SheetFace& face, bool from_bottom, int dpi,
                                  int line_number, const MarkerShape& shape);

// An image's bytes in whole transfers: as many as the image and the marker need (at least one)
// or the shape's count (the image cut to fit), zeros after the image, the marker in the last
// places of the last transfer, then the shape's extra transfers of zeros.
std::vector<uint8_t> MarkerChunks(std::span<const uint8_t> image, const MarkerShape& shape);

}  // namespace tolmarix::sim
