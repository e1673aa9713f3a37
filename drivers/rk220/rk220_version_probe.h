// The RK220 driver's version byte and its probe, which the open of every model uses first to
// learn the firmware's major byte.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

// Request 0x53 in its 4-byte form: on success the first byte goes to `byte` and to the version
// byte (g_rk220_fw_version), and the answer is 0; on failure nothing is written and the answer
// is 4.
int RK220_ReadFirmwareVersion(uint8_t* byte);

}  // namespace tolmarix::rk220
