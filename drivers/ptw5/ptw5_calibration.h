// The PTW5 family's sensor calibration on a white sheet held in the feeder: for side 0 (front),
// side 1 (back) or both, the lowest ADC gain (0 to 63) at which the sheet saturates, then the ADC
// offset (255 down to 128, then 0 up to 127) at which it reads as full white. Every trial writes
// the trial values (request 0x60 / 0x61, not stored) and makes one two-sided calibration scan of
// 32 lines at 8 bits. The values found are written and stored; on a failure the selected sides
// get their saved values back. The line number and pixel depth are put back in either case.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_scan_modes.h"
#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

inline constexpr uint32_t kNoDirection = 0xFFFFFFFF;
inline constexpr int kNoGain = 13;
inline constexpr int kNoOffset = 14;
inline constexpr int kNoSheet = 16;

// Bits 0 and 1 of `sides` choose the sides whose values are written and restored; the tests run
// only for sides 1, 2 and 3 (any other value makes the 64 gain trials and answers 13). A
// direction other than kNoDirection is set first, with the paper prepared, and at the end a sheet
// still there is ejected (`eject` not 0) or rejected. Answers: 6 scanner off; 15 motor running;
// 7 firmware class neither 2 nor 3 (nothing sent for these three); 16 no sheet (at the start,
// during a search, or status bit 0 clear); 4 a request or scan failed; 13 no gain; 14 no
// offset; 0 done.
int Calibrate(Ptw5State& s, const ScanModeSet& modes, uint32_t sides, uint32_t direction,
              uint32_t eject);

}  // namespace tolmarix::ptw5
