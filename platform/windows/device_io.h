// The still-image driver's device I/O: the device and its pipes opened by name, the device
// descriptor, the pipe configuration and vendor requests through DeviceIoControl, and
// synchronous pipe reads and writes. Handles are the system's file handles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmarix::windows_platform {

void* Open(const char* name, int access);
void Close(void* handle);
int DeviceDescriptor(void* device, uint8_t descriptor[8]);
int PipeConfiguration(void* device, uint8_t configuration[68]);
int Control(void* device, uint8_t request_type, uint8_t request, uint16_t value, uint16_t index,
            void* data, uint16_t length, uint32_t* moved);
int Read(void* pipe, void* data, uint32_t length, uint32_t* moved);
int Write(void* pipe, const void* data, uint32_t length, uint32_t* moved);

}  // namespace tolmarix::windows_platform
