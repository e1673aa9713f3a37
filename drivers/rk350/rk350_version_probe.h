// The RK350 driver's read of the firmware major byte, the open's second probe.
#pragma once

#include <cstdint>

namespace tolmarix::rk350 {

// Request 0x53 in its 1-byte form into `byte`: 0 on success; 4 on failure, nothing written.
int RK350_ReadFirmwareVersion(uint8_t* byte);

}  // namespace tolmarix::rk350
