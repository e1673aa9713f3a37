// Turning the staged lines of a scan into the rows of a ScanImage, in one pass per side once the
// stream has ended.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/rk220/row_operations.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// The lines of one side as they were staged: `rows` lines of `row_bytes` bytes each.
struct StagedSide {
    const uint8_t* data = nullptr;
    int32_t rows = 0;
    uint32_t row_bytes = 0;
};

// A front line of 8-bit pixels as a variant of the reader treats it before packing (the RK220G
// corrects and clears its front lines); `context` is the variant's own.
using FrontLineTreatment = void (*)(void* context, std::span<uint8_t> line);

// 8-bit lines (version bytes from 226): packed to `bits`. The front's rows as they came; the
// back's rows after them, turned upside down at 8 bits, and at 4 and 1 bit when B0 is set.
struct EightBitAssembly {
    int bits = 8;
    bool b0 = false;           // bit 0 of the firmware version word
    uint8_t threshold[2] = {};  // 1 bit: front, back
    // A variant's treatment of each front line (null: none); it works on `line_buffer`, a line
    // of the staged width, and may fix the front's 1-bit order.
    FrontLineTreatment front_treatment = nullptr;
    void* front_context = nullptr;
    std::span<uint8_t> line_buffer;
    bool front_bits_high_first_always = false;
};

// Both write the record's width, height (the front's rows) and bits, and its rows, each of the
// stride of that width and depth, into the record's data: the front's rows, then the back's.
void AssembleEightBit(const EightBitAssembly& how, StagedSide front, const StagedSide* back,
                      int32_t width, ScanImage& record);

// Packed lines (version bytes below 0xE0), already at the output length: by rotate option 0,
// front rows byte-reversed and back rows bit-swapped, front first; 180, the stack of front and
// back rows turned upside down, front rows bit-swapped and back rows byte-reversed. Any other
// rotate option is taken as 0.
void AssemblePacked(int rotate, int bits, StagedSide front, const StagedSide* back,
                    int32_t width, ScanImage& record);

}  // namespace tolmarix::rk220
