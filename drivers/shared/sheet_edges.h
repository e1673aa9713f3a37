// The sheet's edges on the calibration images of each side, as the calibration's edge search
// found them: kept in the driver's state from one calibration's edge search to its image checks.
#pragma once

#include <array>
#include <cstdint>

namespace tolmarix::shared {

struct SheetEdges {
    struct Side {
        int32_t start = 0;  // first sheet column + the search's inset (2 unless said otherwise)
        int32_t end = 0;    // last sheet column - the inset
        int32_t start_found = 0;
        int32_t end_found = 0;
    };
    std::array<Side, 2> side;  // 0 front, 1 back
};

}  // namespace tolmarix::shared
