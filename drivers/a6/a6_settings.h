// What the A6 changes of the PTW5 family's settings: the pixel size read and the LED's on value;
// and the settings operations that no export reaches. The A6's settings entries sit beside them.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::a6 {

inline constexpr uint8_t kA6LedOn = 48;  // wValue of request 0x83 that switches the LED on

// As the family's, with `bits` set to 0 first: a failed read, or a code that is no depth,
// leaves 0.
int ReadPixelDataSize(ptw5::Ptw5State& s, int32_t& bits);

// No export reaches the following.

// Request 0x83 with the value as given: 0 or 4.
int A6_SetLedRaw(uint8_t value);
// The parameter block read: its Led_bright into `level`; 0, or 4 when the read failed.
int A6_GetLedBright(uint8_t& level);
// Request 0x73 with the width; on success the state's scan width: 1, or 0 when it failed. The
// scans read 864-pixel lines whatever it holds.
int A6_SetScanWidth(ptw5::Ptw5State& s, uint32_t width);
// Request 0xA0 (2 bytes); on success the state's scan width and `width`: 1, or 0 when it failed.
int A6_GetScanWidth(ptw5::Ptw5State& s, uint32_t& width);

}  // namespace tolmarix::a6
