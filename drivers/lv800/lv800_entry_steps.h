// What the LV800 family's entries do, given the driver's state and the name that a refusal
// prints: each driver's entries are these with its own state and names.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// Need the scanner on (6, after the name's line while the log switch is on).
int GetStatusStep(uint32_t& status, const char* name, Lv800State& s);
int SetPixelDataSizeStep(uint32_t size, const char* name, Lv800State& s);
// On success the size of the device's code (0 for a code without one).
int GetPixelDataSizeStep(uint32_t& size, const char* name, Lv800State& s);
int GetMotorDirStep(uint32_t& dir, const char* name, Lv800State& s);
int SetLedBrightStep(uint8_t level, const char* name, Lv800State& s);
int SetSerialStep(const uint8_t* buffer, const char* name, Lv800State& s);

// Work with the scanner off; the getters fill the caller's values on success only.
int SetAdcParam0Step(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                     Lv800State& s);
int GetAdcParam0Step(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                     Lv800State& s);
int SetAdcConfigStep(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                     Lv800State& s);
int GetAdcConfigStep(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1,
                     Lv800State& s);

}  // namespace tolmarix::lv800
