// The RK220G driver's process-wide state: its own copy of every item the RK220 family's
// operations work on, with the same load-time values, and the grey option it reads from the
// device. The family's operations run over it in place of the RK220's; nothing is shared.
//
// Firmware that reaches this driver has version byte 0xE3 and a sub-version byte of 0x17 or
// more: there is no early firmware, and bit 0 of the version word (odd or even word) is the only
// firmware difference the driver's rules make.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220g {

extern rk220::Rk220State g_rk220g;

// The driver's copy of grey option 0 (the shading switch): set by a successful write or read of
// the grey options; while it is not 0 the buffer scans correct their front lines.
extern uint8_t g_rk220g_gray_option0;

// Back to the load-time values, the shading tables included (tests).
void ResetDriverState();

}  // namespace tolmarix::rk220g
