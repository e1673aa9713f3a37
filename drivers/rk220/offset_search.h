// The two offset searches of the RK220 family's calibration: a coarse one (early and even-word
// firmware) and a fine one (odd-word firmware), each of two phases run one after the other: from
// offset 255 down toward 128, then from 0 up toward 127.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

enum class OffsetSearch { Coarse, Fine };

OffsetSearch OffsetSearchFor(const Rk220State& s);

// The offsets one phase tries: `count` values from `first` in steps of `step`.
struct OffsetPhase {
    int first = 0;
    int step = 0;
    int count = 0;

    uint8_t value(int i) const { return static_cast<uint8_t>(first + step * i); }
};

// Coarse: 255 down to 131 and 0 up to 124, in steps of 4. Fine: 255 down to 128 and 0 up to
// 127, in steps of 1.
std::array<OffsetPhase, 2> OffsetPhases(OffsetSearch search);

// What a side keeps once phase `phase` (0 or 1) found its offset. Coarse: the offset + 2 in the
// first phase (not past 255), - 2 in the second (not below 0). Fine, first phase: the gain + 5,
// and the offset - 35 where it is 163 or more; second phase: as found.
void AdjustFound(OffsetSearch search, int phase, uint8_t& gain, uint8_t& offset);

}  // namespace tolmarix::rk220
