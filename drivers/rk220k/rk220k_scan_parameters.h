// The colour model's scan parameters: the pixel data size as the device's format code, the line
// count (the application's line number plus 246, as the device and the readers get it), the
// use-hold flag of the scan start and the scan width. The exports' entries are the driver's
// (rk220k_entries.h); these are the operations beneath them and those no export reaches.
#pragma once

#include <cstdint>
#include <optional>

namespace tolmarix::rk220k {

// Lines the device scans beyond the line number, and the most it is told to scan.
inline constexpr uint32_t kExtraDeviceLines = 246;
inline constexpr uint32_t kMostDeviceLines = 10000;
// The largest line number whose line count still fits the 16 bits the driver keeps it in.
inline constexpr uint32_t kLargestLineNumber = 0xFFFF - kExtraDeviceLines;

// Format codes of the pixel data sizes (request 0x63 / 0x56): 1 → 2, 4 → 1, 8 → 0, 16 → 16,
// 24 → 24; none for any other size.
std::optional<uint8_t> PixelFormatFor(uint32_t bits);
// Bits per pixel of a format code as the device reports it: 8, 4, 1 for codes 0, 1, 2, the code
// itself for any other (16 and 24 among them).
uint32_t BitsOfFormatCode(uint8_t code);

// Request 0x63 with the size's format code, which becomes pixel_format. 8 for a size without a
// code (nothing sent); 4 when the request fails.
int RK220K_SetPixelFormat(uint32_t bits);
// IN 0x56: the code becomes pixel_format and its bits go to the caller. 4 on a failed read, the
// caller's value and pixel_format untouched.
int RK220K_ReadPixelFormat(uint32_t* bits);

// g_useHold := 1 for a non-zero value, else 0; 0.
int RK220K_SetUseHold(uint32_t value);
// 1 while g_useHold is set, else 0, to the caller; 0. No exported operation calls it.
int RK220K_GetUseHold(uint32_t* value);

// No exported operation calls these.
// Request 0x73 with the width, which then becomes scan_width.
int RK220K_SetScanWidth(uint32_t width);
// IN 0xA0: the device's width becomes scan_width and goes to the caller.
int RK220K_GetScanWidth(uint32_t* width);

}  // namespace tolmarix::rk220k
