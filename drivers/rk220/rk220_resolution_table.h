// The RK220's settings by firmware class and resolution.
#pragma once

#include <optional>

#include "drivers/rk220/rk220_resolution.h"

namespace tolmarix::rk220 {

// Every firmware class has a row for 200, 158 and 100 DPI; none for other resolutions.
std::optional<ResolutionRow> Rk220ResolutionRow(const Rk220State& s, int resolution);

}  // namespace tolmarix::rk220
