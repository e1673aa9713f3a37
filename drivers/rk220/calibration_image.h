// The RK220 family's calibration scan: request 0xC3 with the side mode, then a block stream of
// 8-bit lines (1728 pixels, 864 at 100 DPI, on every firmware) read into the front and back
// calibration records. The front record holds the front turned by 180 degrees, the back record
// the back upside down with its columns as they came.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/rk220/image_reader.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

inline constexpr int32_t kCalibrationLines = 32;

// Side modes of the calibration scan: the value request 0xC3 carries.
inline constexpr uint32_t kCalibrateFront = 0;
inline constexpr uint32_t kCalibrateBack = 1;
inline constexpr uint32_t kCalibrateBoth = 2;

// How the lines are laid out: at the current resolution's width with the front turned by 180
// degrees (the family's ADC calibration), or always 1728 wide with the front as received (the
// RK220G's grey-option calibration; its device sends full lines at every resolution).
enum class CalibrationLayout { Turned, FullWidth };

// One calibration scan's two records and the storage behind them, released together.
struct CalibrationImages {
    ScanImage front{};
    ScanImage back{};
    std::unique_ptr<uint8_t[]> rows;  // the front's rows, then the back's
    ImageReadStorage storage;         // the block buffer
    bool two_sided = false;
    CalibrationLayout layout = CalibrationLayout::Turned;
};

// Storage for one scan at the current resolution: both records get that width and 32 lines.
// False when the storage cannot be had.
bool AllocateCalibrationImages(CalibrationImages& images, bool two_sided,
                                CalibrationLayout layout = CalibrationLayout::Turned);

// 6 when the scanner is not on, 15 while the feed motor runs; 0 with nothing sent for a mode
// other than 0 to 2. Otherwise the storage is had first (4 when it cannot be, nothing sent),
// then request 0xC3 with the mode (4 when it fails) and the read of the image: one-sided for
// mode 0, two-sided for modes 1 and 2 (the device sends both sides for mode 1 too). 0 then,
// whatever the read gave: the image checks judge what arrived (`read`, where given, gets the
// read's answer).
int RK220_ScanCalibrationImage(CalibrationImages& images, uint32_t mode,
                               CalibrationLayout layout = CalibrationLayout::Turned,
                               int* read = nullptr);

// Reads the block stream of a started calibration scan into the records in the records' layout
// (storage is had first, in the family's layout, where the records have none; 4 when it cannot
// be). Each record ends with the lines that
// arrived (0 or 32). 1 when the last block read succeeded, 4 when a read failed.
int RK220_ReadCalibrationImage(CalibrationImages& images, bool two_sided);

}  // namespace tolmarix::rk220
