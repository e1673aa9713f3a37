// The geometry of the two print images the colour model stores (flash and RAM buffer), as the
// driver reads it from the device and sends it back.
#pragma once

#include <cstdint>

namespace tolmarix::rk220k {

inline constexpr uint32_t kRomImageArea = 0;
inline constexpr uint32_t kRamImageArea = 1;

// Request 0x5B into rom_image_info and ram_image_info: 0, or 4 with both as they were.
int RK220K_ReadPrintImageInfo();
// Request 0x96 for area 0 (the flash image) or any other (the RAM image) with bytes per line
// and lines.
int RK220K_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines);

}  // namespace tolmarix::rk220k
