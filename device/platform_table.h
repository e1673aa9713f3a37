// The platform table the library currently talks through.
#pragma once

#include "tolmarix_platform.h"

#include "device/platform_table.h"

namespace tolmarix {

// The installed table; the operating system's own until tolmarix_set_platform installs another.
const tolmarix_platform& CurrentPlatform();

// Puts the operating system's table back (tests only).
void ResetPlatformForTests();

// The platform clock: every pause and time-out of the library goes through these.
void PlatformSleepMs(uint32_t ms);
uint32_t PlatformTickMs();

}  // namespace tolmarix
