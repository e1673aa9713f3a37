// The RK220 driver's operations that send a single request: 0 when the command set reports
// success, 4 otherwise, the driver state left as it was on failure. Those that depend on the
// driver's state take it (the RK220's own by default), so that the RK220G uses them with its own.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

// Request 0x50 into `sub`, for version bytes of `from` (the RK220's 0xE0) and above; below that
// 7, nothing sent or written.
inline constexpr uint8_t kFirstMinorVersionByte = 0xE0;
int RK220_ReadFirmwareSubVersion(uint8_t* sub, const Rk220State& s = g_rk220,
                                 uint8_t from = kFirstMinorVersionByte);
// Request 0x53 in its 1-byte form into `byte`. No operation calls it.
int RK220_ReadVersionByte(uint8_t* byte);
// Request 0x54 into `speed`. No operation calls it.
int RK220_ReadUsbSpeed(uint8_t* speed);
// Request 0xC3; the select-scan pending flag is cleared whatever the answer.
int RK220_CheckDevice(Rk220State& s = g_rk220);
// Request 0x74 with wValue `value`.
int RK220_KM_SetModel(uint32_t value);
// Request 0x70: the device restores its stored settings.
int RK220_KM_DefaultSetting();
// Request 0x75 (its answer unused), then request 0x71, which decides the answer.
int SendFactorySetting();
// Version bytes below 0x89: 7, nothing sent. Otherwise SendFactorySetting. No operation calls it.
int RK220_KM_FactorySetting(const Rk220State& s = g_rk220);

}  // namespace tolmarix::rk220
