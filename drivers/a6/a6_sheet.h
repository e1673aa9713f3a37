// The A6's status and sheet handling: the hold flag with the delays and margins of its version
// groups, the release delay by motor speed that its sheet moves send, VQ_ScanPaperEject with its
// release delays, the paper step of the print head, and the sheet and motor operations that no
// export reaches.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"
#include "drivers/ptw5/ptw5_sheet.h"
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

// The family's sheet move, with the release delay for the motor speed before the sheet moves
// (180 before a reject at the speed in force) and the motor speed from before put back.
const ptw5::PaperEjectVariant& A6PaperEject();

// Request 0xC0 with 0 (its outcome dropped); 15 while the motor runs; then request 0x87: 0 or 4.
int A6_PaperStep();

// No export reaches the following.

// With the use-hold flag clear, 0 and nothing sent. Otherwise the sheet moved out at `speed`
// (eject when `eject` is not 0, else reject, its outcome dropped) and the motor speed from before
// put back: that last write's 0 or 4.
int A6_ReleaseHeldPaper(ptw5::Ptw5State& s, uint32_t eject, uint32_t speed);
// 6 scanner off, 15 motor running, 4 no sheet at the first sensor (or the status read failed);
// then option byte 9 written with 0 (A6_WriteSpeedByte) and its result.
int A6_ClearSpeedByte9(A6State& a = g_a6);
// 6 scanner off, 15 motor running; the motor-running flag set, then request 0x81: 0 or 4.
int A6_MotorStart();
// 6 scanner off; request 0x8D: 0 or 4.
int A6_Reset();
// 1 when the use-hold flag is set, else 0; 0.
int A6_GetUseHold(uint32_t& hold);

}  // namespace tolmarix::a6
