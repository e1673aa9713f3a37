// The three-colour image: every pixel of a two-plane scan white, red or black by its two
// samples, eight pixels to a little-endian 16-bit word. Pixel m of a word owns bits m and m + 8:
// black sets both, white neither, red bit m in a word at an even place of its line and bit m + 8
// at an odd one (a reader takes exactly one bit as red). The words run backwards through the
// image: word j of word-line i holds, as pixel m, the pixel of line n - 1 - i at column
// width - 1 - (8j + m). A line is width / 4 bytes; the record's bits field says 16.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::rk220k {

inline constexpr int32_t kThreeColourBits = 16;

// Pixel codes, one byte a pixel while an image is classified or unpacked.
inline constexpr uint8_t kCodeBlack = 0;
inline constexpr uint8_t kCodeWhite = 1;
inline constexpr uint8_t kCodeRed = 2;

// White when both samples are above 128, red when the first is above and the second below,
// black otherwise (a second sample of exactly 128 included).
constexpr uint8_t ClassifyPixel(uint8_t s1, uint8_t s2) {
    if (s1 > 128 && s2 > 128) return kCodeWhite;
    if (s1 > 128 && s2 < 128) return kCodeRed;
    return kCodeBlack;
}

// Bytes of one line of the format: width / 4.
constexpr uint64_t ThreeColourLineBytes(uint32_t width) { return width / 4; }

// `lines` lines classified from raw rows (line i: rows 2i and 2i + 1 of `width` samples) and
// packed into lines × width / 4 bytes at `out`. Columns left of the last whole word are not
// represented when the width is not a multiple of 8.
void PackThreeColour(const uint8_t* raw, uint32_t width, int64_t lines, uint8_t* out);

// One word-line of `width` pixels expanded into codes, `row` receiving them left to right (the
// word-line's last pixel first in the words). Columns no word holds are white.
void UnpackThreeColourLine(const uint8_t* words, uint32_t width, uint8_t* row);

// Expands a three-colour record into one code per pixel, width × height bytes at `codes`, every
// pixel at its own line and column (columns no word holds are white). Nothing for a record
// without data or of another depth.
void RK220K_UnpackThreeColor(const ScanImage* image, uint8_t* codes);

}  // namespace tolmarix::rk220k
