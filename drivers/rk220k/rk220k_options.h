// The colour model's USB check end, use option and device tables: the operations of its
// options that are not entries of the driver.
#pragma once

#include <cstdint>
#include <span>

#include "device/command_set1.h"

namespace tolmarix::rk220k {

// The value the firmware from word 0xE50B expects with request 0x31 (wValue the low half,
// wIndex the high half).
inline constexpr uint32_t kUsbCheckValue = uint32_t{kUsbCheckValue1} << 16 | kUsbCheckValue0;

// 6 while the scanner is off; else request 0x32. The close sends it.
int RK220K_EndUsbCheck();

// No exported operation calls these.
// Request 0xC5 (4 on failure), the pair kept, then the current resolution applied again; 0.
int RK220K_SetUseOption(uint32_t a, uint32_t b);
// Requests 0xE0 to 0xE3 (IN, straight into the buffer) and 0xE1 (OUT).
int RK220K_ReadTableE0(std::span<uint8_t, kTableE0Bytes> buffer);
int RK220K_ReadTableE1(std::span<uint8_t, kTableE1Bytes> buffer);
int RK220K_WriteTableSelect(uint32_t value);
int RK220K_ReadTableE2(std::span<uint8_t, kTableE0Bytes> buffer);
int RK220K_ReadTableE3(std::span<uint8_t, kTableE1Bytes> buffer);

}  // namespace tolmarix::rk220k
