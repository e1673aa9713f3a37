// What the RK350 family's calibration keeps in the driver's state between its image checks: the
// sensor edges each third of the row shows on the calibration images, and the white ratios of
// the first third. A calibration clears them at its start.
#pragma once

#include <array>
#include <cstdint>

namespace tolmarix::rk350 {

inline constexpr int kSegments = 3;

// One third of the sensor row: the first and last columns its edge search found (0 until then)
// and whether each was found. Once found they hold for the rest of the calibration.
struct SegmentEdges {
    int32_t first = 0;
    int32_t last = 0;
    int32_t first_found = 0;
    int32_t last_found = 0;

    bool operator==(const SegmentEdges&) const = default;
};

struct CalibrationSegments {
    std::array<SegmentEdges, kSegments> edges{};
    // Of the first third: the percentages of its columns that read white and that do not.
    int32_t white_ratio = 0;
    int32_t non_white_ratio = 0;
};

}  // namespace tolmarix::rk350
