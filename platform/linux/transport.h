// The USB transport of the Linux platform: still-image interfaces, devices, pipes and transfers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmarix::linux_platform {

int DevicePath(uint32_t index, char* path, size_t size);
void* Open(const char* name, int access);
void Close(void* handle);
int DeviceDescriptor(void* device, uint8_t descriptor[8]);
int PipeConfiguration(void* device, uint8_t configuration[68]);
int Control(void* device, uint8_t request_type, uint8_t request, uint16_t value, uint16_t index,
            void* data, uint16_t length, uint32_t* moved);
int Read(void* pipe, void* data, uint32_t length, uint32_t* moved);
int Write(void* pipe, const void* data, uint32_t length, uint32_t* moved);

}  // namespace tolmarix::linux_platform
