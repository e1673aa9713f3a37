// The RK350 family's reads and writes of one area of device memory, through buffer 0; no update
// uses them.
#pragma once

#include <cstdint>
#include <span>

#include "device/device_memory.h"

namespace tolmarix::rk350 {

inline constexpr uint32_t kMemoryPageBytes = 65536;

// Requests 0x91 (the address) and 0x92 (selector 0, the length), the whole 65536-byte page on
// the bulk-out pipe whatever the length, then 0x97 (selector 0, the length). 0; 4 at the first
// failure.
int WriteMemoryPage(std::span<const uint8_t, kMemoryPageBytes> page, uint32_t address,
                    uint32_t length);
// Requests 0x91 (the address), 0xB4 and 0x9A (selector 0, the length), then the length in one
// pipe read by `read` into `data`. 0; 4 at the first failure; 8 with nothing sent when `data` is
// shorter than the length.
int ReadMemory(std::span<uint8_t> data, uint32_t address, uint32_t length, PipeRead read);

// The RK350's: the write sends the first `length` bytes of `data` alone (8 with nothing sent for
// data shorter than the length); the read is ReadMemory's, its pipe read without the presence
// search.
int RK350_WriteMemoryPage(std::span<const uint8_t> data, uint32_t address, uint32_t length);
int RK350_ReadMemory(std::span<uint8_t> buffer, uint32_t address, uint32_t length);

}  // namespace tolmarix::rk350
