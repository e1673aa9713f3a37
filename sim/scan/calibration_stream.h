// The stream the simulated RK220 sends for a calibration scan (IN 0xC3, wValue the side mode):
// blocks of two status bytes and 32 lines of 8-bit pixels, 1728 to a line (every second one at
// 100 DPI) on every firmware; the front alone for mode 0, the front's lines then the back's for
// modes 1 and 2. Each pixel is what the side's sensor makes of the sheet with the side's gain and
// offset (see SensorResponse); where there is no sheet, or past its edges, the sensor sees the
// dark backing. The lines come as the sensors meet the sheet (see Sheet).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/scan/block_stream.h"
#include "sim/scan/sensor_response.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

// One side's sensor and the ADC values it works with.
struct CalibrationSide {
    SensorResponse response;
    uint8_t gain = 0;
    uint8_t offset = 0;
};

// `sheet` null: no sheet in the feeder. The image is one block (its status byte 0 the shape's
// end value, or its other value when the shape marks no end), followed by the shape's extra
// blocks, each a copy of it; a mode other than 0 to 2 sends nothing.
std::vector<uint8_t> CalibrationStream(const Sheet* sheet, unsigned mode, uint16_t dpi,
                                       const std::array<CalibrationSide, 2>& sides,
                                       const StreamShape& shape);

// A calibration sheet: both faces 1728 pixels wide and `rows` high, `level` from column `first`
// to column `last` inclusive and 0 (no paper) beside them.
std::shared_ptr<Sheet> CalibrationSheet(int first, int last, uint8_t level = 255, int rows = 64);

}  // namespace tolmarix::sim
