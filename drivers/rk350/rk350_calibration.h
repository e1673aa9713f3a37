// The RK350 family's calibration on a white sheet in the feeder: for each third of the sensor
// row (segment k, served by ADC set 2 - k) the lowest gain at which the sheet saturates between
// the segment's edges, then the lowest offset at which it reads white there (upwards from 0, or
// failing that downwards from 255 with gain 0). Brightness 64 and contrast 150 are not searched.
// Each trial is one calibration scan of 128, 64 or 32 lines (100, 200, 300 DPI) at 8 bits.
//
// The sets found are written and stored in the device; the sheet is ejected and the line number
// and pixel data size are put back. The LED brightness 255, motor direction 1 and ADC speed 1
// the calibration runs at stay after a success, as the sets were found at them; a failure puts
// the sets and those three back as they were.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

inline constexpr uint8_t kCalibrationBright = 64;
inline constexpr uint8_t kCalibrationContrast = 150;

// The lines of a calibration scan at a resolution: 128 at 100 DPI, 64 at 200, 32 at 300.
uint32_t CalibrationLines(int dpi);

// One calibration image: the record the reader filled and the storage behind it, released
// together.
struct CalibrationImage {
    ScanImage record{};
    std::unique_ptr<uint8_t[]> data;
};

// 6 with the scanner off, 15 while the feed motor runs; 0 with nothing sent for a mode other
// than 0 to 2. Else storage of scan width × line number bytes is had (4 when it cannot be,
// nothing sent), request 0xC3 with the mode (its reply not used; 4 when it fails), and the
// image read into the record at 8 bits whatever the pixel data size, never cropped: width the
// resolution's, height the rows received (rows missing read 0). 4 when the read failed. The
// device sends one side on every mode.
int RK350_CaptureCalibrationImage(CalibrationImage& image, uint32_t mode, const Variant& v,
                                  Rk350State& s);

// 1 when the status word can be read and its reported bit 3 is set (the device's bit 3 clear:
// the scanner is not ready for a calibration scan); else 0.
int RK350_ReadSensorBit3(const Variant& v, const Rk350State& s);

// The writer of device set 0, 1 or 2 (requests 0xF0, 0xF1, 0xF2, then 0x71), the set kept on
// success: 0 or 4; any other set writes nothing (8).
int RK350_SetAdcChannel(int set, const AdcGroup& values, Rk350State& s);

// 6 with the scanner off; 4 without a sheet (a failed first sensor read counts as none; nothing
// changed or sent beyond it). From then on the closing steps always run: 0 once the sets found
// are written and stored; 4 when the sets cannot be read, the sheet goes or the scanner is not
// ready at a step, a trial cannot be written, sensed or scanned, a segment finds no gain by 63
// or no offset in either search, or the sets found cannot be written and stored.
int Calibrate(const Variant& v, Rk350State& s);

}  // namespace tolmarix::rk350
