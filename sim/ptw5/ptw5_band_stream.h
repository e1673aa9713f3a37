// The band stream the PTW5 family's firmware sends while it scans a sheet.
//
// A transfer: status byte 0 (the shape's end value on the image's last transfer, its other value
// before), status byte 1 (a running count the host does not examine), then 32 lines of the front
// and, two-sided, 32 lines of the back. Lines are 864 pixels of 8, 4 or 1 bit. Each face comes
// from its bottom row, so that a BMP file, which shows its first row at the bottom, shows it
// upright. The front sensor reads right to left: its lines arrive mirrored, packed leftmost
// pixel in the high bits. In the forward pass the back sensor's lines arrive left to right,
// packed leftmost pixel in the low bits; the reverse pass of a held sheet reads the back left to
// right, packed leftmost pixel in the high bits. Lines past the sheet's end are white.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/scan/block_stream.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

inline constexpr int kPtw5Width = 864;

struct BandSettings {
    uint8_t pixel_size = 0;       // OUT 0x63: 0 = 8 bits, 1 = 4 bits, 2 = 1 bit, else 8 bits
    uint16_t line_number = 6000;  // OUT 0x62: at most this many lines, in whole transfers
    bool two_sided = false;
    uint8_t threshold[2] = {};    // Adc_threshold0 and 1: a 1-bit pixel is 1 above them
};

enum class BandPass { Forward, Reverse };

// Lines of the image (the sheet's, at most the line number) and its transfers.
int BandImageLines(const Sheet& sheet, const BandSettings& settings);
int BandTransfers(const Sheet& sheet, const BandSettings& settings, const StreamShape& shape);

std::vector<uint8_t> BandStream(const Sheet& sheet, const BandSettings& settings,
                                const StreamShape& shape, BandPass pass);

// Row `line` of the face as the sensor meets it, 864 pixels: from the bottom row up; white past
// the face's end.
std::vector<uint8_t> FaceLine(const SheetFace& face, int line);

// A side's line of a transfer as the firmware sends it: side 0 (front) or 1, the image line (the
// face's height for the white lines of transfers past the image).
using BandLine = std::function<std::vector<uint8_t>(int side, int line)>;
// The transfers of an image of `sides` sides, status bytes first, with lines from `make`.
std::vector<uint8_t> FramedBands(const Sheet& sheet, const BandSettings& settings,
                                 const StreamShape& shape, int sides, const BandLine& make);

// An 8-bit face row packed to `bits`, leftmost pixel in the high (or low) bits.
std::vector<uint8_t> PackRow(const std::vector<uint8_t>& pixels, int bits, uint8_t threshold,
                             bool high_first);

}  // namespace tolmarix::sim
