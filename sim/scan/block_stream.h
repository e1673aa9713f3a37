// The block stream the RK220 family's firmware sends while it scans a sheet, and the images of
// one side it sends on request in the read-scan protocol.
//
// A block: status byte 0 (1 or 2 on the image's last block, another value before), status byte
// 1 (a running block count, which the host does not examine), 32 front lines and, two-sided,
// 32 back lines. Firmware from version byte 0xE0 sends 8-bit pixels (every second one at
// 100 DPI); older firmware packs the lines to the chosen depth at full width, leftmost pixel in
// the high bits, and sends each front line with its bytes in reverse order and each back line
// with the pixels within each byte reversed. The lines come in the order the sensors meet them
// (see Sheet); lines past the sheet's end are white.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/scan/sheet.h"

namespace tolmarix::sim {

// The settings the device holds when the scan starts.
struct ScanSettings {
    uint8_t version_byte = 0;
    uint16_t dpi = 200;           // OUT 0xB6: 200, 158 or 100 (rows are taken at this pitch)
    uint8_t pixel_size = 0;       // OUT 0x63: 0 = 8 bits, 1 = 4 bits, 2 = 1 bit, else 8 bits
    uint16_t line_number = 9999;  // OUT 0x62: at most this many lines, in whole blocks
    bool two_sided = false;
    uint8_t threshold[2] = {};    // Adc_threshold0 and 1 of the current parameter block
    int width = 1728;
};

// How a test wants the stream shaped.
struct StreamShape {
    uint8_t end_value = 1;       // status byte 0 of the image's last block
    bool marks_end = true;       // false: no block carries an end value
    uint8_t more_value = 0;      // status byte 0 of every other block
    int extra_blocks = 0;        // white blocks sent after the image's last block
    std::optional<int> blocks;   // image blocks whatever the sheet's length
};

// Line `line` of `side` at 200 DPI as the sensors meet the sheet (the front from its bottom row,
// the back from its top), `width` pixels packed to `bits` (8, 4 or 1) leftmost pixel in the
// high bits, 1 where a pixel is above `threshold`; white past the sheet's end.
std::vector<uint8_t> ScanningLine(const Sheet& sheet, int side, int line, int width, int bits,
                                  uint8_t threshold);

// Blocks of the image: the sheet's lines at the resolution, in blocks of 32, at most as many as
// the line number rounds up to (or the shape's count).
int ImageBlocks(const Sheet& sheet, const ScanSettings& settings, const StreamShape& shape);

// The stream of a scan started with these settings.
std::vector<uint8_t> BlockStream(const Sheet& sheet, const ScanSettings& settings,
                                 const StreamShape& shape);

// A held image of one side (0 front, 1 back) in the read-scan protocol: blocks of one side's 32
// lines packed to the depth at full width, unreversed, each face from its bottom row.
std::vector<uint8_t> HeldImageStream(const Sheet& sheet, int side, const ScanSettings& settings,
                                     const StreamShape& shape);

}  // namespace tolmarix::sim
