// The colour calibration's balance of the three values found for one ADC channel under the red,
// green and blue LED into the one value the channel keeps.
#pragma once

#include <cstdint>

namespace tolmarix::rk220k {

// The three values as a luma and two colour differences (absolute), turned back into red, green
// and blue bytes (a green that comes out below 0 counts as 0; values above 255 keep their low
// byte), the two smaller scaled by the others' ratios to the largest, and weighed again:
// (114 × largest + 299 × middle + 587 × smallest) / 1000. Equal inputs give that value back.
uint8_t ColourBalance(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace tolmarix::rk220k
