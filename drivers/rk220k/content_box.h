// Where the sheet lies in a raw scan: the backing is dark and the sheet bright, so the box is
// found from the rows and columns that hold three bright pixels in a row.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::rk220k {

// The box of the record's raw rows (bright: above the edge threshold). A row is a hit when it
// holds three consecutive bright pixels, a column when three consecutive rows are bright in it.
// At the 20th hit row from the top (row y) top := y - 19; at the 20th from the bottom
// bottom := y + 20; at the 20th hit column from the left left := x - 19, from the right
// right := x + 19. So top and left are the first bright row and column, bottom one past the last
// bright row and right the last bright column itself.
// 0 with the four written; 23 and nothing written when fewer than 20 rows or columns hit, or
// top >= bottom (the columns are then not searched), or left >= right; 24 without data.
int RK220K_FindContentBox(ScanImage* image, int32_t* top, int32_t* bottom, int32_t* left,
                          int32_t* right);

}  // namespace tolmarix::rk220k
