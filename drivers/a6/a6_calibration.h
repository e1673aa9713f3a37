// The A6's sensor calibration: the PTW5 family's procedure with the A6's differences. Mode 0
// calibrates side 0 alone, mode 2 both sides. No motor speed or hold delay before the first sheet
// test (a run without a sheet still closes: sheet test, move, 500 ms); the motor speed sent once
// more after depth and lines; a second sheet test and both ADC thresholds set to 170 (stored)
// before the search; one-sided or two-sided calibration scans by mode through the A6's own
// block reader; edges taken as found and 99.5 % of the columns white; each gain found raised by
// 3; offsets 255 down to 128, then 0 up to 126; the result stored with requests 0x76 and 0x71.
// Also the sensor-line dump and request 0x99, which no export reaches.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"
#include "drivers/ptw5/ptw5_calibration.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

// Edges at the first and last sheet column, 99.5 % of the columns white.
inline constexpr ptw5::CalibrationChecks kA6CalibrationChecks{0, 995};

// 6 scanner off, 15 motor running, 8 a mode other than 0 and 2 (nothing sent for these three);
// then as the family's calibration: 16, 4, 13, 14 or 0. The thresholds stay at 170 whatever the
// outcome once they were written.
int A6_Calibrate(uint32_t mode, uint32_t direction, uint32_t eject, A6State& a = g_a6);

// Request 0x85 in its calibration form, then the A6's block reader: mode 0 side 0 alone, modes 1
// and 2 both sides, into images of 864 × line number at 8 bits. Any other mode: nothing, 0. 4
// while the scanner is off, when the request fails, the storage cannot be had or the reader's
// last read failed.
int A6_CalibrationScan(ptw5::Ptw5State& s, ptw5::CalibrationImages& images, uint32_t mode);

// Transfers of 2 status bytes and 32 lines of 864 bytes of the front (then, two-sided, of the
// back), each read into a cleared buffer, while fewer than the line number rounded up to 32 are
// in; a failed read (whose lines are still taken) or status byte 0 of 1 or 2 ends the image,
// else up to 255 more are read and dropped until one ends it or a read fails. Both records get
// width 864, 8 bits and the lines taken (at most the line number and their heights on entry):
// the front turned by 180 degrees, the back flipped top to bottom. 1 when the last read made
// succeeded, else 0.
int A6_ReadCalibBlocks(const ptw5::Ptw5State& s, ptw5::CalibrationImages& images,
                       bool two_sided);

// The family's image checks with the A6's rules.
void A6_CalibFindEdges(const ScanImage& image, shared::SheetEdges::Side& edges);
int A6_CalibCheckGain(const ScanImage& image, shared::SheetEdges::Side& edges);
int A6_CalibCheckWhite(const ScanImage& image, const shared::SheetEdges::Side& edges);

// 6 scanner off; request 0x8F (wValue the value) and one sensor line of 864 bytes from the
// bulk-in pipe (4 when either fails); then each byte as a decimal number on a line of its own in
// a new text file at the path: 0, or 10 when the file cannot be created or written.
int A6_DumpSensorLine(const char* path, uint32_t value);

// 6 scanner off; request 0x99 with the value: 0 or 4.
int A6_SendRequest99(uint32_t value);

}  // namespace tolmarix::a6
