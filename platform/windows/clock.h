// The clock of the Windows platform.
#pragma once

#include <cstdint>

namespace tolmarix::windows_platform {

void SleepMs(uint32_t ms);
// Milliseconds since the system started; wraps after about 49 days, as callers expect.
uint32_t TickMs();

}  // namespace tolmarix::windows_platform
