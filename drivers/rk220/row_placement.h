// Where and how each line of a scan becomes a row of the ScanImage.
//
// Each side's rows end up as one run in the record: the front's first and the back's after it
// (or, turned by the rotate option, the other way round), each run in line order or upside down.
// A line is written, packed or reordered, as soon as its block arrives, at the row it takes when
// the image holds all the expected lines; when the stream ends earlier, each side's run is moved
// once to its place. So the record is its own staging area and never holds more rows than the
// expected lines of each side.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/shared/row_operations.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// A front line of 8-bit pixels as a variant of the reader treats it before packing (the RK220G
// corrects and clears its front lines); `context` is the variant's own.
using FrontLineTreatment = void (*)(void* context, std::span<uint8_t> line);

// What is done to a line of one side.
enum class LineWork {
    Pack,         // 8-bit pixels to the depth (copied at 8 bits)
    ByteReverse,  // packed bytes in reverse order
    BitSwap,      // pixels reversed within each packed byte
    Copy,         // packed bytes as they came
};

struct SidePlan {
    int run = 0;            // 0: the record's first run of rows, 1: the second
    bool upside_down = false;
    LineWork work = LineWork::Pack;
    shared::PackOrder order = shared::PackOrder::HighFirst;  // Pack at 4 and 1 bit
    uint8_t threshold = 0;                   // Pack at 1 bit
    FrontLineTreatment treatment = nullptr;  // Pack: applied to the 8-bit line first
    void* context = nullptr;
};

struct ImagePlan {
    int bits = 8;
    int32_t width = 0;         // pixels per record row
    uint32_t stride = 0;       // bytes per record row
    uint32_t line_bytes = 0;   // bytes per line as it arrives
    bool halve = false;        // packed lines at 100 DPI: every second byte or bit pair first
    int sides = 1;
    int32_t expected = 0;      // lines expected per side
    SidePlan side[2];
};

// 8-bit lines: front first in line order; the back after it, upside down at 8 bits and, at 4
// and 1 bit, when B0 (bit 0 of the firmware's version word) is set. Packed high bits first when
// B0 is set, low bits first when it is clear.
ImagePlan EightBitPlan(int bits, bool b0, const uint8_t threshold[2], int sides,
                       uint32_t line_bytes, int32_t expected);

// Packed lines by rotate option: 0, front byte-reversed then back bit-swapped, in line order;
// 180, both turned upside down and the back first, front bit-swapped and back byte-reversed.
// Any other option is taken as 0.
ImagePlan PackedPlan(int bits, int rotate, bool halve, int sides, uint32_t line_bytes,
                     int32_t width, int32_t expected);

// Packed lines of one side in line order, as they came (the read-scan protocol's images).
ImagePlan UnchangedPlan(int bits, bool halve, uint32_t line_bytes, int32_t width,
                        int32_t expected);

// Writes line k of a side to its row. `scratch` holds a line as it arrives.
void PlaceLine(const ImagePlan& plan, int side, int32_t k, const uint8_t* line,
               std::span<uint8_t> scratch, ScanImage& record);

// Once `rows` lines per side have arrived: moves each side's run to its place and sets the
// record's width, height and bits.
void SettleRows(const ImagePlan& plan, int32_t rows, ScanImage& record);

}  // namespace tolmarix::rk220
