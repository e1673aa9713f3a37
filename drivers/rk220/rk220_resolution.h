// The RK220 family's resolution and motor settings: the resolution with the device settings that
// come with it, the scan motor speed, the print-head move speed and the single-request settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

// The settings a resolution brings with it on one firmware: the scan motor speed, the LED
// brightness where the firmware takes one, and the margin pair.
struct ResolutionRow {
    uint16_t motor_speed = 0;
    std::optional<uint8_t> led;
    std::array<int32_t, 2> margins{};
};

// A driver's table: the row for a resolution (200, 158 or 100 DPI) with the driver's state, or
// none where the driver sends only the resolution and the margin pair it holds.
using ResolutionRows = std::optional<ResolutionRow> (*)(const Rk220State& s, int resolution);

bool IsScanResolution(int resolution);
// The line delay (request 0xBD) that goes with a resolution: 20 at 200 and 158 DPI, 15 at 100.
uint16_t LineDelayFor(int resolution);

// A resolution other than 200, 158 or 100: 8, nothing sent or changed. Otherwise request 0xB6
// (its failure: 4, nothing more sent, the image resolution unchanged); the image resolution;
// for a row, the line delay, the row's motor speed, its LED brightness and its margin pair; then
// request 0xB5 with the margin pair. 0, or 4 when any of the later requests failed (the sequence
// still runs to its end).
int RK220_VQ_SetImageDPI(int resolution, ResolutionRows rows, Rk220State& s);

// Requests 0x52 and 0x65 with the low 16 bits of `speed` and the direction and LED brightness the
// device reported, no request 0x71; the cached speed on success.
int RK220_SetMotorSpeed(uint32_t speed, Rk220State& s = g_rk220);

// Stores the pair first, then request 0x9B with it (the pair stays stored when it fails).
int RK220_VQ_SetTPHMoveSpeed(int a, int b, Rk220State& s);

int RK220_KM_SetDPI(uint32_t value);                  // request 0xB6
int RK220_KM_HDelay(uint32_t value);                  // request 0xBD
int RK220_KM_SetMargine(uint32_t first, uint32_t second);  // request 0xB5
int RK220_KM_RDelay(uint32_t value);                  // request 0xBE; no operation calls it
// The image resolution to the caller; 0. No operation calls it.
int RK220_GetImageDPI(int* resolution);
// Request 0xC5 (0xC4 for version bytes 0x8A and 0x8C) with the pair, stored on success. No
// operation calls it.
int RK220_SetUseOption(uint32_t a, uint32_t b, Rk220State& s = g_rk220);

}  // namespace tolmarix::rk220
