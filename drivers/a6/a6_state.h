// The A6 driver's process-wide state, with its load-time values, and the version groups that its
// firmware words fall into.
//
// The A6 is built on the PTW5 family's operations, which work on the family part of this state.
// Of that part the A6 uses the firmware word, scan width, line number, motor speed, scan-start
// index, pixel code and ADC caches; the rest (classes, default and eject speeds, HDelay value, use
// option, print-image geometry) it never reads. Nothing here is reset by open or close.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::a6 {

inline constexpr size_t kLogPathChars = 223;  // the longest log path kept
inline constexpr size_t kOptionBytes = 10;

struct A6State {
    ptw5::Ptw5State family;
    uint8_t firmware_major = 0;  // a failed read at open keeps the value it had
    int32_t debug_flag = 0;      // a settings line with "Debug=1"
    std::string log_path;        // the settings file's "Path=" value, at most 223 characters
    std::array<uint8_t, kOptionBytes> option_bytes{};  // copies of the device's option bytes
};

extern A6State g_a6;

// Back to the load-time values (tests).
void ResetDriverState();

enum class VersionGroup : uint8_t { A, B, C, D };

// The group of a firmware word: the first listed range that holds it, else group D.
VersionGroup VersionGroupOf(uint16_t word);

// The open sets the firmware word from a major byte of 0xD0 or above, and to 0x55 otherwise (or
// it was never set): whether the open found the firmware's version.
bool HasVersionWord(const ptw5::Ptw5State& s);

}  // namespace tolmarix::a6
