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
#include <vector>

#include "sim/scan/sheet.h"

namespace tolmarix::sim {

inline constexpr uint32_t kMarkerChunkBytes = 65024;

// How a test wants the stream shaped.
struct MarkerShape {
    std::vector<uint8_t> marker = {0xB9, 0x5D, 0xAA, 0x55};  // empty: no transfer ends the image
    std::optional<int> chunks;  // transfers of the image whatever the face's length
    int extra_chunks = 0;       // transfers of zeros after the image's last
};

// Pixels per row at a resolution; any but 100 and 200 DPI as 300.
int MarkerRowWidth(int dpi);

// Rows of the face at the resolution, at most `line_number`.
int MarkerRows(const SheetFace& face, int dpi, int line_number);

std::vector<uint8_t> MarkerStream(const SheetFace& face, bool from_bottom, int dpi,
                                  int line_number, const MarkerShape& shape);

}  // namespace tolmarix::sim
