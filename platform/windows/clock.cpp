/*
 * Forwards the delay and the millisecond tick to Win32.
 */
#include "platform/windows/clock.h"

#include <windows.h>

namespace tolmarix::windows_platform {

void SleepMs(uint32_t ms) { Sleep(ms); }

uint32_t TickMs() { return GetTickCount(); }

}  // namespace tolmarix::windows_platform
