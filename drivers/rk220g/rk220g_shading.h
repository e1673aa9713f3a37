// The RK220G's shading model as the process holds it, and its copy in the scanner: the level
// values as the 16-byte level block (IN 0x11, OUT 0x12-0x15), the corrections as the shading
// table in flash at 0x60000 (buffer selector 3), one signed byte per level and column, level 0's
// 1728 columns first. A two-sided table is 55296 bytes: the 27648 of the table and as many zeros.
#pragma once

#include <cstdint>

#include "drivers/rk220g/shading_correction.h"

namespace tolmarix::rk220g {

inline constexpr uint32_t kShadingTableBytes = kShadingLevels * kShadingColumns;  // 27648

// The model the scans use, its line table, and whether each half came from the device since it
// was cleared. Clearing and each load build the line table again; the calibration's measurement
// changes the model alone, after clearing it, and the scans correct with the table only once
// both halves are loaded again (ShadingUsable).
struct ShadingTables {
    ShadingTables() { BuildShadingLineTable(model, lines); }
    ShadingModel model;
    ShadingLineTable lines;
    bool corrections_loaded = false;
    bool levels_loaded = false;
};

extern ShadingTables g_rk220g_shading;

// Every level and correction 0, neither half loaded.
void ClearShading();

// The buffer scans correct their front lines with the model only when both halves came from the
// device and the levels rise: a model of zeros would turn every corrected pixel white.
bool ShadingUsable();

// IN 0x11: level k := byte k. 0; 4 when the request fails, the levels as they were.
int RK220G_LoadLevelTable();
// OUT 0x12 to 0x15 with the low byte of each level value: 0 when all four went through, else 4.
int RK220G_SaveLevelTable(const std::array<int32_t, kShadingLevels>& levels);

// The stored table into the host's corrections, each byte sign-extended: requests 0x91 (flash
// address 0x60000) and 0xB4 (flash to buffer 3), then up to five tries of 0x9A, the bytes from the
// bulk-in pipe and IN 0x43 until the device's checksum equals the host's. 27648 bytes, 55296 when
// `twoSided` is not 0 (the table is the first 27648). 0; 4 when a request or transfer failed or no
// try's checksums agreed, the host's corrections then as they were.
int RK220G_LoadCorrectionTable(uint8_t twoSided);

// The host's corrections into the stored table, each limited to -128..127 (what a byte holds):
// requests 0x91 (0x60000) and 0xB1 (the length), 0x92 (buffer 3) and the bytes on the bulk-out
// pipe, then 0x97 (buffer 3 to flash). 0; 4 at the first failure.
int RK220G_SaveCorrectionTable(uint8_t twoSided);

}  // namespace tolmarix::rk220g
