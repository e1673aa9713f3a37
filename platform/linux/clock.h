// The steady clock of the Linux platform.
#pragma once

#include <cstdint>

namespace tolmarix::linux_platform {

void SleepMs(uint32_t ms);
// Milliseconds since the clock was first read; wraps after about 49 days, as callers expect.
uint32_t TickMs();

}  // namespace tolmarix::linux_platform
