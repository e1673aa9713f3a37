// The sheet's edges in single rows and columns of a raw scan: the second bright pixel met from
// one side (the second, so that one stray bright pixel does not make an edge).
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::rk220k {

// The columns of the second bright pixel of row1 and of row2, met from column 0 rightward
// (mode 1: the left edge) or from the last column leftward (mode 2: the right edge). An output
// is 0 for a row with fewer than two bright pixels, a row outside the image, or another mode.
// 0; 24 without data (the outputs untouched).
int RK220K_FindRowEdges(uint32_t row1, uint32_t row2, uint32_t mode, int32_t* edge1,
                        int32_t* edge2, ScanImage* image);

// The same down column1 and column2: the rows of the second bright pixel met from row 0
// downward (mode 1: the top edge) or from the last row upward (mode 2: the bottom edge).
int RK220K_FindColumnEdges(uint32_t column1, uint32_t column2, uint32_t mode, int32_t* edge1,
                           int32_t* edge2, ScanImage* image);

}  // namespace tolmarix::rk220k
