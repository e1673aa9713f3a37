// The RK220 family's infrared sensitivity requests and infrared sensor calibration: thin
// sequences of command set 1 whose values only the firmware interprets. None needs the scanner
// switched on. The RK220G uses the same operations.
#pragma once

#include <cstdint>

namespace tolmarix::rk220 {

// Request 0xC6, then 0xC7, with the value's low byte; 0xC7 decides the answer (0 or 4).
int UseSensitivity(uint32_t value);
// Request 0xC7 with the value's low byte: 0 or 4.
int SetSensitivity(uint32_t value);
// Request 0xC8 for side 0, 0xCA for any other side, carrying a, b, c and d: 0 or 4.
int SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side);
// The 30 words of table `index` into words[0..29]: 0; 4 with the words untouched.
int GetUserSensitivity(uint32_t index, uint32_t* words);

inline constexpr uint32_t kIrPreparePaper = 128;    // request 0xC2 before the sheet test
inline constexpr uint32_t kIrPrepareSettleMs = 100;

// With `prepare` non-zero the sheet is made ready first (motor direction 1 through the export,
// request 0xC2 with 128, a pause of 100 ms) and must be at the sensors, else 4 with nothing more
// sent. Then request 0xC9 with value and prepare, and the value's low byte as request 0xC6 and
// 0xC7; 0xC7 decides the answer (0 or 4).
int IrSensorCalibration(uint32_t value, uint32_t prepare);

}  // namespace tolmarix::rk220
