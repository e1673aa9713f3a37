// The scan block stream of the RK220 family: what a block holds, how many lines a scan expects,
// and the loop that reads blocks until the image ends and drains what follows.
//
// A block is one bulk-in transfer: status byte 0 (1 or 2: the image's last block), status byte 1
// (not examined), 32 lines of the front side and, in a two-sided scan, 32 lines of the back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tolmarix::shared {

inline constexpr int32_t kBlockLines = 32;
inline constexpr uint32_t kBlockStatusBytes = 2;
inline constexpr uint32_t kDrainLimit = 255;  // blocks read and dropped after the expected lines

// Firmware below version byte 0xE0 sends the lines packed to the chosen depth at full width;
// from version byte 226 on it sends 8-bit pixels, at half width at 100 DPI.
enum class LineKind { Packed, EightBit };

LineKind LineKindOf(uint8_t version_byte);

// Bits per pixel of a pixel data size code: 0 → 8, 1 → 4, 2 → 1. A code the device reported
// that has no depth is taken as 8 bits, as setting such a size selects 8 bits.
int BitsOfFormat(int format_code);

struct BlockGeometry {
    LineKind kind = LineKind::Packed;
    int sides = 1;
    uint32_t line_bytes = 0;  // one line of one side as the device sends it
    uint32_t side_bytes = 0;  // the 32 lines of one side
    uint32_t block_bytes = 0;
};

// `width` pixels per line (1728), `bits` the chosen depth, `sides` 1 or 2.
BlockGeometry GeometryOf(LineKind kind, int dpi, int bits, int32_t width, int sides);

// The lines a scan expects per side: the line number rounded up to a multiple of 32, or, where
// that exceeds the record's height, the height less 32 rounded up (dividing toward zero); never
// below 0 and never above the height.
int32_t ExpectedLines(int32_t line_number, int32_t height);

// Hands out the next block of `bytes` bytes, valid until the next call, or null when the read
// failed or delivered fewer bytes.
using BlockSource = std::function<const uint8_t*(uint32_t bytes)>;
// Takes a block that belongs to the image.
using BlockSink = std::function<void(const uint8_t* block)>;

struct BlockLoop {
    uint32_t block_bytes = 0;
    int32_t expected_lines = 0;
    // Blocks the device announced for this image: reading stops once that many were read.
    std::optional<uint32_t> block_limit;
};

struct StreamResult {
    int32_t lines = 0;     // lines of each side placed: 32 per block given to the sink
    uint32_t blocks = 0;   // blocks read and placed
    uint32_t drained = 0;  // blocks read and dropped after the expected lines
    bool failed = false;   // a read failed or delivered less, and ended the reading
};

// Reads blocks while fewer than the expected lines are in. A failed read ends the image and its
// block is not placed; a block whose status byte 0 is 1 or 2 is placed and ends it. When the
// expected lines came in without an end, up to 255 further blocks are read and dropped, until
// one ends the image or a read fails (or the announced blocks are all read).
StreamResult ReadBlockStream(const BlockSource& source, const BlockLoop& loop,
                             const BlockSink& sink);

}  // namespace tolmarix::shared
