/*
 * Passes the library's waits and clock reads to the platform layer.
 */
#include "api/sleep.h"

#include "device/platform_table.h"

namespace tolmarix {

void SleepMs(uint32_t ms) { PlatformSleepMs(ms); }

uint32_t TickCountMs() { return PlatformTickMs(); }

}  // namespace tolmarix
