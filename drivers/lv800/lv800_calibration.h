// The LV800's calibration on a white sheet in the feeder: the lowest front ADC gain at which
// the sheet saturates, then the lowest offset at which it reads as white, each found by sending
// trial values (request 0x60 alone) and scanning one 32-line band of 8-bit pixels after each
// trial. Brightness stays 0 and contrast 180. The values found go through the driver's ADC
// setter and are stored in the device; the sheet is ejected at the end, and the line number and
// pixel data size are put back as they were.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

// The trial gain kept once gain `g` first saturates: g + 2 below 30, g from 30 on.
uint8_t KeptGain(int g);

// Mode 255: request 0x85 with the calibration pair, then the band into `record` (width 864,
// height the line number, 8 bits) over `storage`, which must hold width × line number bytes.
// 0 when the band ended as it should, 4 when the start failed, the reader did not complete or
// the scanner is off. Any other mode: 0, nothing sent.
int LV800_CalibrationScan(ScanImage& record, std::span<uint8_t> storage, uint8_t mode,
                          const Lv800State& s);

// Answers, in the order tested: 6 scanner off; 15 feed motor running; 4 no sheet at the start;
// 4 when the pixel data size or line number cannot be read or set (what was set is put back).
// From then on the closing steps always run: 0 on success; 4 when the front's values cannot be
// read or the sheet is gone; 13 when a trial write or scan of the gain search fails; 14 when no
// gain saturates below 35, no offset reads as white, or a trial write or scan of the offset
// search fails. Every failure after the front's values were read writes them back.
int LV800_Calibrate(Lv800State& s);

}  // namespace tolmarix::lv800
