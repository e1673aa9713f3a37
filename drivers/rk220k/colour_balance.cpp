/*
 * Reduces three LED readings to one byte: they become a luma and two colour differences, then
 * three bytes again, of which the larger are damped before the weighted sum. Both sorts matter,
 * since the scaling and the final weights go by rank and not by colour.
 */
#include "drivers/rk220k/colour_balance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolmarix::rk220k {
namespace {

// Truncated toward zero, then divided by 1000 in whole numbers, as a byte: its low 8 bits, with
// a negative value (green only can be one) taken as 0.
uint8_t Recomputed(double thousandfold) {
    const auto value = static_cast<int64_t>(std::trunc(thousandfold)) / 1000;
    return static_cast<uint8_t>(std::max<int64_t>(value, 0) & 0xFF);
}

void SortAscending(std::array<uint8_t, 3>& v) { std::sort(v.begin(), v.end()); }

}  // namespace

uint8_t ColourBalance(uint8_t red, uint8_t green, uint8_t blue) {
    const int luma = (299 * red + 587 * green + 114 * blue) / 1000;
    const double y = luma;
    // The absolute difference lifts a colour that lies below the luma to above it: with luma 124,
    // blue 50 comes back as 197.
    const double cb = 128 + 0.5643 * std::fabs(blue - y);
    const double cr = 128 + 0.7132 * std::fabs(red - y);

    std::array<uint8_t, 3> v = {
        Recomputed(1000 * y + 1402 * (cr - 128)),
        Recomputed(1000 * y - 714 * (cr - 128) - 344 * (cb - 128)),
        Recomputed(1000 * y + 1772 * (cb - 128)),
    };
    SortAscending(v);
    auto& [a, b, c] = v;
    if (c != 0) {
        const float p1 = 100.0f * static_cast<float>(c) / static_cast<float>(c);
        float p2 = 100.0f * static_cast<float>(b) / static_cast<float>(c);
        float p3 = 100.0f * static_cast<float>(a) / static_cast<float>(c);
        // When the two largest are equal, both take the ratio a / c: 50, 200 and 200 all become
        // 50.
        if (p1 == p2) p2 = p3;
        if (p1 == p3) p3 = p2;
        // The smallest keeps its value, since p1 is 100: 50, 100 and 200 have p2 = 50 and p3 = 25,
        // and all become 50.
        a = static_cast<uint8_t>(std::trunc(a * (p1 * 0.01)));
        b = static_cast<uint8_t>(std::trunc(b * (p2 * 0.01)));
        c = static_cast<uint8_t>(std::trunc(c * (p3 * 0.01)));
    }
    SortAscending(v);
    return static_cast<uint8_t>((114 * v[2] + 299 * v[1] + 587 * v[0]) / 1000);
}

}  // namespace tolmarix::rk220k
