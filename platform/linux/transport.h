// The USB transport of the Linux platform, over libusb: the devices present, a device and the
// pipes of its claimed interface, vendor control requests and pipe transfers.
//
// Interfaces are the USB devices present in libusb's order, named as usb_path.h says. Opening a
// device claims its first interface that has a bulk endpoint (a kernel driver bound to it is
// detached, and attached again on close); the interface's endpoints are its pipes, by index.
// Every transfer is synchronous and ends after a long time-out at the latest, as a failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmarix::linux_platform {

// How long one transfer may take before it is cancelled and reported as failed.
inline constexpr unsigned kTransferTimeoutMs = 60000;

int DevicePath(uint32_t index, char* path, size_t size);
void* Open(const char* name, int access);
void Close(void* handle);
int DeviceDescriptor(void* device, uint8_t descriptor[8]);
int PipeConfiguration(void* device, uint8_t configuration[68]);
int Control(void* device, uint8_t request_type, uint8_t request, uint16_t value, uint16_t index,
            void* data, uint16_t length, uint32_t* moved);
int Read(void* pipe, void* data, uint32_t length, uint32_t* moved);
int Write(void* pipe, const void* data, uint32_t length, uint32_t* moved);

// Shortens the transfer time-out (tests only; 0 puts the default back).
void SetTransferTimeoutForTests(unsigned ms);

}  // namespace tolmarix::linux_platform
