// What the A6 changes of the PTW5 family's settings: the pixel size read and the LED's on value.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::a6 {

inline constexpr uint8_t kA6LedOn = 48;  // wValue of request 0x83 that switches the LED on

// As the family's, with `bits` set to 0 first: a failed read, or a code that is no depth,
// leaves 0.
int ReadPixelDataSize(ptw5::Ptw5State& s, int32_t& bits);

}  // namespace tolmarix::a6
