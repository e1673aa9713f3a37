// The sensor row of the simulated RK350 family as its calibration scans see it: three segments,
// each a third of the row (segment k: columns k × W / 3 to (k + 1) × W / 3 - 1 of a row of W
// pixels), each digitised with its own ADC set: segment k with set 2 - k.
//
// A segment turns the sheet pixel under an element into a level with its SensorResponse and the
// gain and offset of its set (brightness and contrast play no part). Some of its elements can be
// weak: every `weak_every`-th column from the segment's start (at weak_every / 2, 3 × weak_every
// / 2, ...) reads 0 unless the set's offset lies in `weak_lit`, where it reads as the others do.
// So a test chooses where a segment saturates (its response), from which offset it reads white
// (the window of its weak elements: a calibration's offset test tolerates 1 % of dark columns),
// and whether it ever does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/scan/sensor_response.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

inline constexpr int kSensorSegments = 3;

// Offsets from `from` to `to`, both included; empty when `to` is below `from`.
struct OffsetWindow {
    int from = 1;
    int to = 0;

    bool contains(uint8_t offset) const { return offset >= from && offset <= to; }
};

struct SensorSegment {
    SensorResponse response;
    int weak_every = 0;  // 0: no weak elements
    OffsetWindow weak_lit;
};

// The device's three ADC sets as gain, offset, bright and contrast, set 0 first.
using AdcSets = std::array<std::array<uint8_t, 4>, kSensorSegments>;

// The segment of a column in a row of `width` pixels.
int SegmentOf(int column, int width);

// A calibration image of `rows` rows of the resolution's width (864, 1728 or 2592 pixels at
// 100, 200 or 300 DPI) as the segments see `face` (null: no sheet) with the device's sets. The
// face is drawn at 200 DPI and met from its bottom row, at the resolution's pitch; past its
// edges, and without a sheet, the elements see the dark backing (pixel 0).
std::vector<uint8_t> SegmentCalibrationImage(const SheetFace* face, int dpi, int rows,
                                             const std::array<SensorSegment, kSensorSegments>& segments,
                                             const AdcSets& sets);

}  // namespace tolmarix::sim
