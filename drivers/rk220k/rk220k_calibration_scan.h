// The colour calibration's scan: request 0xC3, then the marker stream of one front scan in the
// current scan colour mode (the calibration keeps mode 0) through the select reader, into a front
// record whose rows the scan's own storage holds.
#pragma once

#include <cstdint>
#include <memory>

#include "tolmarix.h"

namespace tolmarix::rk220k {

// Scan kinds of RK220K_ScanCalibrationImage.
inline constexpr uint32_t kCalibrationFrontScan = 0;  // request 0xC3, the front
inline constexpr uint32_t kCalibrationBackScan = 3;   // a select scan of side 1 (request 0x85)

// Lines each record of a front calibration scan is given room for.
inline constexpr int32_t kCalibrationImageLines = 10000;

// One calibration scan's records and the storage of the front's rows.
struct CalibrationImage {
    ScanImage front{};
    ScanImage back{};
    std::unique_ptr<uint8_t[]> rows;
};

// 15 while the feed motor runs, 6 while the scanner is off. Sends the USB check (its answer is
// not used) and applies the current resolution again, then:
// - front scan: request 0xC3 (wValue 0; 4 when it fails), both records 10000 lines high and the
//   front one scan_width wide over storage of its own for the three rows of each line (4 when
//   the storage cannot be had), and the select reader; 0, or 4 when the reader fails;
// - back scan: request 0x85 of a select scan of side 1 (4 when it fails), both records
//   device_lines high, and the select reader into the records' own data, which must hold that
//   many lines of the scan colour mode (three rows of scan_width in mode 0); 0 or 4;
// - any other kind: 0 with nothing scanned.
int RK220K_ScanCalibrationImage(CalibrationImage& image, uint32_t kind);

// The front's rows given back; the front record keeps its size without data.
void RK220K_FreeImageData(CalibrationImage& image);

}  // namespace tolmarix::rk220k
