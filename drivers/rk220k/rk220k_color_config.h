// The colour model's settings as the device keeps them in its colour configuration block: the
// block read, and the settings no export reaches directly (motor speed code, print-head move
// speed). The exports' getters and setters are the driver's entries (rk220k_entries.h).
//
// A setter that sends only part of what one request carries reads the whole block first and
// takes the other fields from it, not from the caches; a failed read ends it with 4, nothing
// sent.
#pragma once

#include <cstdint>

#include "device/param_records.h"

namespace tolmarix::rk220k {

// The block as the device reports it now (IN 0xF0, 38 bytes): 0, or 4 with `block` untouched.
int ReadColorConfig(ColorConfigBlock& block);

// Request 0xF4 with a speed code and a direction (the device keeps bit 0 of it): 1 or 0.
int WriteMotorSettings(uint8_t speed, uint8_t dir);

// Request 0xF4 with the low byte of `code` as the speed and the device's direction; on success
// it becomes motor_speed_code.
int RK220K_SetScanMotorSpeed(uint32_t code);
// motor_speed_code to the caller; 0.
int RK220K_GetScanMotorSpeed(uint32_t* code);
// Request 0x9B with `first` and the kept second move speed; on success `first` is kept.
int RK220K_SetTPHMoveSpeed(uint32_t first);

}  // namespace tolmarix::rk220k
