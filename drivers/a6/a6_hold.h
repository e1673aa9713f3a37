// The A6's hold flag, with the delays and margins of its version groups, and the release delay
// by motor speed that its sheet moves send.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::a6 {

// The release delay (request 0xBE) for a motor speed: a base by speed (64 at 1 and 2, rising to
// 218 at 10, 63 at any other), times 1.5 in mode 1 and 0.7 in mode 2, cut toward zero.
uint32_t RDelayFor(uint32_t motor_speed, uint8_t mode);
// Mode 2 at the motor speed: the delay every sheet move of the driver sends.
uint32_t MoveRDelayFor(uint32_t motor_speed);

// Request 0xBE with the delay for the state's motor speed in the mode: 0 or 4.
int A6_SetRDelayBySpeed(ptw5::Ptw5State& s, uint8_t mode);

// Not 0: the use-hold flag set first, then the delays (and margins) of the word's group; 0: the
// release delays (and margins), the flag cleared last. The flag changes whatever the requests'
// outcome; the result is that of the request the group's sequence names (0 or 4).
int SetHoldByGroup(ptw5::Ptw5State& s, uint32_t hold);

}  // namespace tolmarix::a6
