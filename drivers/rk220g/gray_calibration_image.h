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

// The older calibration's scan: as above without correction, but the stream is read through
// the driver's scan reader, which clears the front lines' edge columns and, while grey option 0
// is on, corrects them with the shading model. The device sends full lines in a calibration scan
// at every resolution, so they are read as lines of 200 DPI; the back (side modes 1 and 2) comes
// upside down, as the scan reader places it. 4 with the scanner off, the storage not to be had
// or the request failed; 0 with nothing sent for a side mode other than 0 to 2; else 0.
int RK220G_ScanThroughScanReader(rk220::CalibrationImages& images, uint32_t mode);

}  // namespace tolmarix::rk220g
