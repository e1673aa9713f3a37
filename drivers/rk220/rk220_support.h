// The RK220 driver's pauses, BMP writing and log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// A plain pause on the platform clock; every pause of the driver goes through it.

// The shared BMP writer for a scan's image: 0 (a record of no rows is a picture of no rows);
// 10 for an empty name or a file that cannot be created; 11 for a record without data.
int RK220_SaveImageBmp(const char* path, const ScanImage* image, uint32_t pages);

// Log mode 1: appends the message, after a time stamp, to the log file (started afresh once it
// has grown past kLogFileLimit bytes); mode 2: prints it on standard output; otherwise nothing.
// No operation calls it and nothing sets the log mode.
inline constexpr long kLogFileLimit = 1024000;
void RK220_WriteLog(const char* message, size_t length, const Rk220State& s = g_rk220);

}  // namespace tolmarix::rk220
