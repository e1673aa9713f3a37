// The RK350 family's single print-head operations that no export reaches: the head raised and
// lowered, the head reset, its move speeds read back, and the print density, which the public
// interface serves by itself for model code 1. Each answers 0, or 4 when its request failed.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_print_steps.h"

namespace tolmarix::rk350 {

inline int RK350_TPHUp() { return rk220::RK220_TPHUp(); }      // 0x8B
inline int RK350_TPHDown() { return rk220::RK220_TPHDown(); }  // 0x8C
// Request 0xC0 with 0 (its answer does not count), then request 0x87, which answers.
int RK350_ResetHead();
// IN 0x5C: the first move speed (`first`), or both.
inline int RK350_ReadSpeedPair(uint32_t* first) { return rk220::RK220_ReadTphMoveSpeed(first); }
inline int RK350_ReadTPHMoveSpeed(uint32_t* first, uint32_t* second) {
    return rk220::RK220_ReadTphMoveSpeedAlt(first, second);
}

// Request 0xC4 with the density; on success the connection state's print density takes it.
int RK350_SetDensity(uint8_t density);
// IN 0xC4 into `density` and, on success, the print density; `density` untouched on failure.
int RK350_GetDensity(uint8_t* density);
// 6 while the scanner is off; 8 for a density above 127 (nothing sent); else RK350_SetDensity.
int RK350_VQ_SetDensity(uint32_t density);
// 6 while the scanner is off; else RK350_GetDensity.
int RK350_VQ_GetDensity(uint8_t* density);

}  // namespace tolmarix::rk350
