// The cross-process in-use marker on Linux: an abstract-namespace socket bound to the marker's
// name. The kernel releases it when the holder closes it or dies, and it leaves no file behind.
#pragma once

namespace tolmarix::linux_platform {

int MarkerCreate(const char* name, void** marker);
void MarkerClose(void* marker);

}  // namespace tolmarix::linux_platform
