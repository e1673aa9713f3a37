// Cropping an image to its content: the rectangle inside the rows and byte columns that hold a
// run of three or more non-zero bytes (along a row, or down a column). Row 0 and column 0 are
// never an edge, and the bottom row and right column found are outside the rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "tolmarix.h"

namespace tolmarix::rk350 {

// Rows top to bottom − 1, byte columns left to right − 1.
struct ContentBox {
    int32_t top = 0, bottom = 0, left = 0, right = 0;

    bool operator==(const ContentBox&) const = default;
};

// The content of `rows` rows of `columns` bytes at `stride`; none when no two rows or no two
// columns qualify.
std::optional<ContentBox> FindContent(const uint8_t* data, size_t stride, int32_t columns,
                                      int32_t rows);

inline constexpr int kCropped = 0;
inline constexpr int kNoContent = 23;
inline constexpr int kNoRecord = 24;

// The record cropped in place to its content (its data from malloc, replaced by a new buffer;
// flag 1: the rows in reverse order): 0; 23 no content (or no memory for the new buffer), the
// record unchanged; 24 no record or data.
int RK350_CropToContent(ScanImage* record, int flag);
// RK350_CropToContent, its answer dropped; 0.
int RK350_Crop(ScanImage* record, int flag);

}  // namespace tolmarix::rk350
