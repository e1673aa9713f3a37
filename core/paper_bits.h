// Paper presence from the device's raw status word, in the bits VQ_IsPaper reports.
#pragma once

#include <cstdint>

namespace tolmarix {

// Command set 1: the paper sensors are bits 4 to 8, set while they see a sheet.
constexpr uint32_t PaperBitsSet1(uint32_t status) { return status & 0x1F0; }

// Command set 2: raw bits 0 and 1 are the two sheet sensors, clear while they see a sheet;
// reported as bit 4 (first sensor) and bit 0 (second), as the drivers' status words do.
constexpr uint32_t PaperBitsSet2(uint32_t status) {
    return ((status & 0x1) == 0 ? 0x10u : 0u) | ((status & 0x2) == 0 ? 0x01u : 0u);
}

}  // namespace tolmarix
