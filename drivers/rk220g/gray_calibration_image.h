// The calibration scan of the RK220G's grey-option calibration: the family's calibration scan
// with full 1728-pixel lines at every resolution and the front as received, its lines optionally
// corrected with one shading level's corrections while they are read.
#pragma once

#include <cstdint>

#include "drivers/rk220/calibration_image.h"

namespace tolmarix::rk220g {

inline constexpr uint8_t kNoCorrection = 255;

// Side mode 0 (front), 1 or 2 (both sides). 4 with the scanner off; 0 with nothing sent for any
// other mode. Otherwise request 0xC3 with the mode and the image read into the records: 4 when
// the request or the last block read failed. With `level` 1 to 16 each front line then carries
// level (level - 1)'s corrections (columns 16 to 1711, limited to 0-255); 0 and 255 leave the
// lines as received. 0 otherwise.
int RK220G_ScanCalibrationImage2(rk220::CalibrationImages& images, uint32_t mode, uint8_t level);

}  // namespace tolmarix::rk220g
