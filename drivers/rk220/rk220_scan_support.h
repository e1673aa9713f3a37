// What the RK220 family's scans and prints share: their preconditions and the scan motor speed
// by firmware, operation and resolution.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

inline constexpr int32_t kScanWidth = 1728;  // pixels per line of every scan

enum class ScanOperation { Scan, ScanBuf, ScanSelect, ScanSelectBuf, ReadScan };

// 6 when the scanner is not on, 15 while the feed motor runs, else 0.
int ScanPreconditions();

// The motor speed a scan sets first, by resolution (any but 158 and 100 as 200 DPI). Version
// bytes 226 and 227 with bit 0 of the version word set: 4, 6, 8 (the select buffer scan 5, 6, 8,
// and 8 throughout on version word 0xE311); the read-scan protocol by that bit alone; every
// other firmware 3400, 2700, 1700.
uint16_t ScanMotorSpeed(const Rk220State& s, ScanOperation op, int dpi);

// RK220_SetMotorSpeed with the speed of ScanMotorSpeed at the image resolution; its answer is
// not used.
void SetScanMotorSpeed(Rk220State& s, ScanOperation op);

}  // namespace tolmarix::rk220
