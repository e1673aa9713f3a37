// The PTW5 family's infrared sensor sensitivity operations that no export reaches: the user
// sensitivity words, the sensor status, and the sensitivity adjustment with its check of the
// sensor status. Requests answer 0, or 4 when they failed.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

// The adjustment's answer when the sensor status is not clear after it (or cannot be read).
inline constexpr int kSensitivityUnsettled = 18;

// Request 0xD7 for selector 0, else 0xD8: wValue (a & 0xFF) << 8 | (c & 15) << 4 | (b & 15),
// wIndex d & 0x3FF.
int PTW5_WriteUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t selector);
// `word` 0, then IN 0x49 (1 byte): bits 0 and 1 of the byte into `word`.
int PTW5_ReadIrSensorStatus(uint32_t& word);
// After 200 ms: mode 1 needs reported status bit 0 (16; 4 when the status cannot be read);
// request 0xD3 with `value` and `mode` (4). Any mode other than 1 then answers 0 with `word` 0
// and nothing more sent. Mode 1: the sensor status into `word` (18 when it cannot be read or is
// not 0), requests 0xD1 and 0xD0 with the value (4), and the sensitivity table 0 read (0 or 4).
// Every other answer comes after requests 0xD0 and 0xD1 with the value, their outcomes dropped.
int PTW5_SensitivityCalibration(const Ptw5State& s, uint32_t value, uint32_t mode,
                                uint32_t& word);

}  // namespace tolmarix::ptw5
