// The scan-mode tables of the PTW5 family, as data: the margin pair (request 0xB5) and the LED
// brightness that a scan mode sends, chosen by the motor speed, and which table each mode uses
// on each firmware class.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

// Columns by motor speed: 1 and 2, then 3 to 10 one each, then any other speed.
inline constexpr size_t kSpeedColumns = 10;
size_t SpeedColumn(uint32_t motor_speed);

struct MarginPair {
    uint16_t a = 0;
    uint16_t b = 0;
};
using MarginRow = std::array<MarginPair, kSpeedColumns>;

inline constexpr int8_t kNoTable = -1;

// The tables a scan mode uses, by firmware: the first row whose class matches, and whose
// subclass matches or is 0, chooses; each mode 0 to 3 names a table or kNoTable.
struct ModeChoice {
    uint8_t firmware_class = 0;
    uint8_t subclass = 0;
    std::array<int8_t, 4> table_of_mode{};
};

struct ScanModeSet {
    std::span<const MarginRow> margins;  // tables A, B, C, D, ...
    std::array<uint8_t, kSpeedColumns> led;
    std::span<const ModeChoice> choices;
};

const ScanModeSet& Ptw5ScanModes();

// The table a mode uses on this firmware, or kNoTable (modes 4 and above always).
int TableOfMode(const ScanModeSet& set, const Ptw5State& s, uint32_t mode);

// The margins, then the LED brightness (block read, request 0x65, request 0x71) of the mode's
// table at the state's motor speed: the brightness write's result; 0 when nothing is sent.
int ApplyScanModeTable(Ptw5State& s, const ScanModeSet& set, uint32_t mode);

}  // namespace tolmarix::ptw5
