// The LV800N driver's process-wide state with its load-time values, and its variant of the
// LV800 family's tables.
//
// The LV800 family's operations work on `base`; what the LV800N keeps beyond it stands beside
// it. Nothing here is reset by open or close: an open rewrites only what its steps write.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800n {

inline constexpr uint16_t kLoadMotorSpeed = 6;   // motor speed index after load
inline constexpr uint32_t kDefaultLineNumber = 10000;

struct Lv800nState {
    lv800::Lv800State base;
    // The whole value the caller gave; the device holds its low 16 bits (base.line_number).
    uint32_t line_number = kDefaultLineNumber;
    uint8_t hold = 0;              // the driver's own hold flag, bit 1 of its scan starts
    uint32_t reverse_speed = 0;    // motor speed index of the reverse pass
    uint8_t calibration_mode = 0;  // the band reader keeps the first band
    int led_test = 0;              // the state the LED test last set
};

extern const lv800::Lv800Variant kLv800nVariant;
extern Lv800nState g_lv800n;

// Back to the load-time values (tests).
void ResetDriverState();

// 0xB201 and 0xB307 to 0xB3FF: longer hold delays and fixed margins.
bool IsLongDelayWord(uint32_t word);

}  // namespace tolmarix::lv800n
