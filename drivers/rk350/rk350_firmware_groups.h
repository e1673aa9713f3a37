// The RK350 firmware's version words that choose the driver's behaviour.
#pragma once

#include <cstdint>

namespace tolmarix::rk350 {

// The groups of the resolution table: A, the words below 0xF103 other than 0xF001; B from
// 0xF113; B below 0xF113, 0xF001 and the words from 0xF103 to 0xF112.
enum class ResolutionGroup { A, BFromF113, BBelowF113 };

constexpr ResolutionGroup ResolutionGroupOf(uint16_t word) {
    if (word >= 0xF113) return ResolutionGroup::BFromF113;
    if (word >= 0xF103 || word == 0xF001) return ResolutionGroup::BBelowF113;
    return ResolutionGroup::A;
}

inline constexpr uint16_t kShortMarkerWord = 0xF101;      // ends images with AA 55 alone
inline constexpr uint16_t kScanEjectWord = 0xF107;        // takes the scan-eject request
inline constexpr uint16_t kFirstPaperOutSpeedWord = 0xF100;
inline constexpr uint16_t kFirstSteadySpeedWord = 0xF113;  // file and buffer scans at code 6

}  // namespace tolmarix::rk350
