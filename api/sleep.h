// The library's timing wrappers, on the platform clock.
#pragma once

#include <cstdint>

namespace tolmarix {

void SleepMs(uint32_t ms);
// Milliseconds since the platform clock started.
uint32_t TickCountMs();

}  // namespace tolmarix
