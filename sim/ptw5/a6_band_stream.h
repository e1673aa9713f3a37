// The image streams of the A6's firmware: the band stream of the PTW5 family with the A6's own
// line orders, and the whole image as bare rows that the firmware sends when the host set it
// up without a version.
//
// In the band stream the front sensor's lines arrive left to right, packed leftmost pixel in
// the low bits; the back sensor's lines arrive right to left, packed leftmost pixel (of the
// line as sent) in the high bits at 4 bits and in the low bits at 1 bit. The whole image of
// one side arrives left to right, packed leftmost pixel in the high bits at 4 bits and in the
// low bits at 1 bit; of two sides, the back's rows (as in the band stream) come before the
// front's (as in the band stream). Lines come from each face's bottom row, as the PTW5's.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/ptw5/ptw5_band_stream.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

enum class A6Line { BandFront, Back, WholeFront };

// Line `line` of a face in one of the A6's line orders, at the settings' depth.
std::vector<uint8_t> A6FaceLine(const Sheet& sheet, A6Line kind, int line,
                                const BandSettings& settings);

std::vector<uint8_t> A6BandStream(const Sheet& sheet, const BandSettings& settings,
                                  const StreamShape& shape);

// The image lines (the sheet's, at most the line number) of each side as bare rows.
std::vector<uint8_t> A6WholeImage(const Sheet& sheet, const BandSettings& settings);

}  // namespace tolmarix::sim
