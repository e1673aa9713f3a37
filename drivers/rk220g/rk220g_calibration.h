// The RK220G's grey-option calibration on a white sheet in the feeder: the grey-option gain at
// which the sheet saturates and the offset at which it reads as white, for the front or both
// sides, then the 16-level shading model measured on the front. On success the grey options
// found (the gain raised a little, the front's contrast too when only the front is calibrated),
// the shading table and the levels are stored in the device and the shading correction is on.
// VQ_Calibration2 reaches it through RK220G_VQ_Calibration2, defined here beside the RK220G's
// other calibration entries (the family's ADC calibration over the RK220G's state and variant,
// and the family's infrared sensitivity operations).
#pragma once

#include <cstdint>

namespace tolmarix::rk220g {

// RK220G_VQ_Calibration2: side code 1 or 0: the front; 3: both sides. Answers, in the order tested: 6 scanner off; 8 any
// other side code; 4 no sheet (or the status cannot be read), nothing sent but the status
// request. Then 0 when every level converged and the results were stored; 4 when the grey
// options cannot be read or written, a calibration scan fails, a level does not converge in 128
// corrected scans, or the results cannot be stored; 13 when no gain saturates; 14 when no offset
// reads as white; 16 when the sheet is gone or off the scan position. Every failure past the
// reading of the grey options writes them back; every outcome from there on leaves the ADC
// thresholds 170 and 170, the LED at 255, the host's shading model as the device stores it,
// the sheet ejected, and line number and pixel data size as they were.
// The older form of the grey-option gain and offset search, which no operation calls. As the
// calibration's searches, except: the working bright and contrast start at 96; the sheet edges
// found before are kept; no grey option 0, no request 0x11 and no pause come first; the trials
// do not ask the scan position sensor; and each scan is read through the driver's scan reader.
// Nothing is stored, nothing ejected, and line number and pixel data size stay at 32 lines of
// 8 bits. Answers, in the order tested: 8 for a null pointer (nothing sent); the calibration's
// 6, 8 and 4 before it starts; 4 when the grey options cannot be read; then 0 with the front's
// gain and offset in `gain` and `offset`; 14 when no offset reads white, the saved grey options
// written back and the front's last trial values in `gain` and `offset`; 13, 16 or 4 as the
// calibration's searches answer, the saved grey options written back and the pointers
// untouched.
int RK220G_GrayCalibrationOld(uint8_t* gain, uint8_t* offset, uint32_t side);

}  // namespace tolmarix::rk220g
