// The PTW5 family's own flash write and read through device buffer 0. No update and no export
// uses them.
#pragma once

#include <cstdint>

namespace tolmarix::ptw5 {

// Requests 0x91 with the address, 0x92 (selector 0) with the length, the `length` bytes of
// `data` on the bulk-out pipe, then 0x97 (selector 0): 1 done, 0 at the first failure.
int PTW5_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length);
// Requests 0x91 with the address, 0xB4 and 0x9A (selector 0) with the length, then `length`
// bytes from the bulk-in pipe into `data`: 1 done, 0 at the first failure.
int PTW5_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length);

}  // namespace tolmarix::ptw5
