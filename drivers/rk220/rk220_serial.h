// The RK220 family's serial number, reset and use-hold operations. The serial number is the
// device's 24-byte record, passed through as it stands; the RK220G uses the same operations. The
// RK220's serial number entries are defined beside them.
#pragma once

#include <cstdint>

namespace tolmarix::rk220 {

// IN 0x45 straight into the caller's 24 bytes: 0, or 4 (the buffer may then hold part of a
// reply, zeros for the rest).
int ReadSerialNumber(uint8_t* buffer);
// The 24 bytes as requests 0xB7 to 0xBC, four bytes each, in order: 0, or 4 at the first that
// fails (the chunks before it stay written, nothing after it is sent).
int WriteSerialNumber(const uint8_t* buffer);

// No exported operation calls these (the public interface serves reset and use-hold itself).
// 6 while the scanner is off; else request 0x8D: 0 or 4.
int RK220_Reset();
// The connection's use-hold flag: 1 for any non-zero flag, else 0. Answers 0.
int RK220_SetUseHold(uint32_t flag);
// 1 into `flag` while the use-hold flag is set, else 0. Answers 0.
int RK220_GetUseHold(uint32_t* flag);

}  // namespace tolmarix::rk220
