// The RK220G's settings where they differ from the RK220's: its resolution table, chosen by the
// cached scan motor speed, and its own firmware and sensor reads.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/rk220/rk220_resolution.h"

namespace tolmarix::rk220g {

// The row for 200, 158 or 100 DPI when the cached motor speed is 1 to 10: the line delay, that
// speed sent again, the LED brightness of the table and the margin pair. No row for any other
// speed (3400 at load among them): the resolution then goes out with the margin pair as it
// stands.
std::optional<rk220::ResolutionRow> Rk220gResolutionRow(const rk220::Rk220State& s,
                                                        int resolution);

// Request 0x50 into `sub` whatever the version byte: 0, or 4 with `sub` untouched.
int RK220G_ReadFirmwareSubVersion(uint8_t* sub);

// Bit 3 of the status word (the scan position sensor) into `flag` as 1 or 0: 0, or 4 with
// `flag` untouched.
int RK220G_ReadScanPositionSensor(int* flag);

// Requests 0x75 and 0x71 whatever the version byte (every byte the driver serves takes them);
// the answer is 0x71's. No operation calls it.
int RK220G_KM_FactorySetting();

}  // namespace tolmarix::rk220g
