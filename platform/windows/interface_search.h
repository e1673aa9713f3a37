// The search for still-image device interfaces with SetupAPI.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmarix::windows_platform {

// 1: the present still-image interface at index exists and its path was copied into path;
// 0: there is no interface at index; -1: it exists but its path could not be fetched or does
// not fit in size bytes with its terminating zero.
int DevicePath(uint32_t index, char* path, size_t size);

}  // namespace tolmarix::windows_platform
