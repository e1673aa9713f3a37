// The colour driver's raw scan and its planes: the width of a raw row, the depth a pixel format
// code gives, which rows of a scan line each colour mode delivers, and the rows placed in a
// record at its depth (copied at 8 bits, packed at 4 and 1 bits, first pixel in the high bits).
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/rk220k/colour_image_settings.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// Bytes of a raw row: 864 at 100 DPI, 1728 at 200 DPI, otherwise `width`.
uint32_t LineWidth(int dpi, uint32_t width);

// Bits per pixel of a pixel format code: 0 → 8, 1 → 4, 2 → 1, 24 → 24; any other code keeps
// `current`.
int32_t BitsOfPixelFormat(uint32_t code, int32_t current);

// The rows of a scan line in a colour mode, and the channel of the row each record receives
// (mode 0: three rows, delivered unseparated).
struct ModeLayout {
    int rows_per_line = 1;
    int first_channel = -1;   // -1: the rows as they are
    int second_channel = -1;  // -1: no plane for the second record
};

// Modes 0 to 6; nothing for the others, which deliver no rows.
std::optional<ModeLayout> LayoutOf(uint8_t mode);

// Bytes of one line of `width` pixels at 8, 4 or 1 bits (the record's stride); 0 at any other
// depth, at which no rows are placed.
uint64_t PlaneLineBytes(uint32_t width, int32_t bits);

// Lines of `line_bytes` that `room` bytes hold (all of them for lines of 0 bytes).
int64_t LinesThatFit(uint64_t room, uint64_t line_bytes, int64_t lines);

// `lines` lines into `out` at the stride of the depth: line i from raw row i × step + offset of
// `width` samples; copied at 8 bits, packed at 4 bits, packed at 1 bit where a sample is above
// `threshold`. Nothing at other depths.
void PlaceRows(const uint8_t* raw, uint32_t width, int64_t lines, int step, int offset,
               int32_t bits, uint8_t threshold, uint8_t* out);

// The planes of `lines` scan lines of raw rows for a mode of one or two rows a line: the first
// record's channel into `first`, the second's into `second` (either may be null), each at its
// record's depth with the channel's threshold.
void SeparatePlanes(const uint8_t* raw, uint32_t width, int64_t lines, const ModeLayout& layout,
                    const ColourImageSettings& settings, ScanImage* first, ScanImage* second);

}  // namespace tolmarix::rk220k
