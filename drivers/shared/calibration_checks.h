// The RK220 family's checks of a calibration image (8 bits per pixel): the sheet's edges on one
// line, whether the sheet saturates between them, and whether it reads as white.
//
// Lines 14 to 28 are the test lines: a column's mean is the sum of its 15 pixels there divided by
// 15, truncated. Pixels outside the record (past its width or its height, or in a record that is
// not of 8 bits) count as 0, so an image that ended early is judged as the zeros it holds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/shared/sheet_edges.h"
#include "tolmarix.h"

namespace tolmarix::shared {

inline constexpr int32_t kEdgeLine = 5;
inline constexpr uint8_t kSheetAbove = 10;  // a pixel above this on the edge line is sheet
inline constexpr int32_t kFirstTestLine = 14;
inline constexpr int32_t kTestLines = 15;
inline constexpr uint8_t kWhiteMean = 250;

// The lines a column mean is taken over: `count` lines from `first`, the sum divided by `count`.
struct TestLines {
    int32_t first = kFirstTestLine;
    int32_t count = kTestLines;
};

// The mean over the test lines of each column from `first` to `last` inclusive (none when last
// lies before first).
std::vector<uint8_t> CalibrationColumnMeans(const ScanImage& record, int32_t first, int32_t last,
                                            TestLines lines = {});

// 1 when at least one of the means is 255 and every other is 0 or 255; else 0 (also for none).
int SaturatedOrDark(std::span<const uint8_t> means);

// The edge search below with another pixel limit: a pixel above `sheet_above` is sheet.
void FindSheetEdgesAbove(const ScanImage& record, SheetEdges::Side& edges, uint8_t sheet_above);
// The same with the edges set `inset` columns inside the first and last sheet column.
void FindSheetEdgesInset(const ScanImage& record, SheetEdges::Side& edges, uint8_t sheet_above,
                         int32_t inset);

// Searches the side's edges on the edge line when neither has been found yet: start is the first
// sheet column (of 0 to width - 2) + 2, end the last sheet column - 2, each found or not. Once
// either is found the side's edges stay as they are.
void RK220_FindSheetEdges(const ScanImage& record, SheetEdges::Side& edges);

// Searches the edges first (as above). 1 when both edges are found and, over the columns from
// start to end inclusive, at least one column mean is 255 and every other is 0 or 255; else 0.
int RK220_CheckGainSaturation(const ScanImage& record, SheetEdges::Side& edges);

// 1 when both edges are found, end lies past start, and of the columns from start to end - 1 at
// least trunc((end - start) * 99.9) / 100 have a mean of 250 or more; else 0. A span without
// columns is no white sheet.
int RK220_CheckWhiteLevel(const ScanImage& record, const SheetEdges::Side& edges);

// A pattern check on line 15 between two columns 782 to 830 apart (end - start), both inside the
// record: 1 when a pixel between them (neither column included) lies below its limit, which is
// 59 for the pixel next to each column, 117 for the one after it, and 232 for every other; else
// 0. No operation calls it.
int RK220_CheckCalibrationPattern(const ScanImage& record, int32_t start, int32_t end);

}  // namespace tolmarix::shared
