// Runs of three consecutive bytes above a threshold, along rows and down byte columns: what the
// colour driver's content box (bright pixels) and crop (non-zero bytes) look for. The searches
// read only the bytes the view names and allocate nothing.
#pragma once

#include <cstdint>

namespace tolmarix::rk220k {

// Rows of bytes as they lie: `columns` bytes of each of `rows` rows, `stride` bytes apart.
struct ByteRows {
    const uint8_t* data = nullptr;
    int64_t columns = 0;
    int64_t rows = 0;
    int64_t stride = 0;

    const uint8_t* row(int64_t y) const { return data + y * stride; }
};

enum class ScanFrom { First, Last };

// Whether the row's first `columns` bytes hold three consecutive bytes above `threshold`.
bool RowHoldsRun(const uint8_t* row, int64_t columns, int threshold);

// The row at which the n-th row holding a run is met, scanning from the first row down or from
// the last row up; -1 when fewer than n rows hold one.
int64_t NthRowWithRun(const ByteRows& image, int threshold, int n, ScanFrom from);

// The byte column at which the n-th column holding a run down the column is met, scanning from
// the first column rightward or from the last leftward; -1 when fewer than n columns hold one.
int64_t NthColumnWithRun(const ByteRows& image, int threshold, int n, ScanFrom from);

}  // namespace tolmarix::rk220k
