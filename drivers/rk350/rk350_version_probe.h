// The RK350 driver's reads of the firmware version: the major byte (also the open's second
// probe), the minor byte, and the major byte from the 4-byte form of request 0x53, which no
// export reaches. Each answers 0 on success and 4 on failure, with nothing written.
#pragma once

#include <cstdint>

namespace tolmarix::rk350 {

// Request 0x53 in its 1-byte form into `byte`.
int RK350_ReadFirmwareVersion(uint8_t* byte);
// Request 0x50 into `byte`.
int RK350_ReadFirmwareSubVersion(uint8_t* byte);
// Request 0x53 in its 4-byte form: the first byte into `byte`.
int RK350_ReadVersionBlock(uint8_t* byte);

}  // namespace tolmarix::rk350
