// The still-image USB driver's device I/O control codes and the records it exchanges with them,
// as the driver lays them out on 64-bit Windows (little-endian, natural alignment).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmarix::windows_platform {

static_assert(sizeof(void*) == 8, "the request block is laid out for 64-bit Windows");

// DeviceIoControl codes on the device's control channel.
inline constexpr uint32_t kIoctlGetDeviceDescriptor = 0x80002018;
inline constexpr uint32_t kIoctlSendUsbRequest = 0x80002024;
inline constexpr uint32_t kIoctlGetPipeConfiguration = 0x80002028;

// One vendor control request. The data pointer is 8 bytes wide and 8-aligned, so the block is
// uOffset @0, uLength @4, pbyData @8, uIndex @16, bRequest @20, bmRequestType @21,
// fTransferDirectionIn @22 and one byte of tail padding: 24 bytes.
struct IO_BLOCK_EX {
    uint32_t uOffset;             // wValue
    uint32_t uLength;             // wLength
    uint8_t* pbyData;             // the request's data
    uint32_t uIndex;              // wIndex
    uint8_t bRequest;             // request code
    uint8_t bmRequestType;        // 0xC0 to the host, 0x40 to the device
    uint8_t fTransferDirectionIn; // 1 to the host, 0 to the device
};
static_assert(offsetof(IO_BLOCK_EX, uOffset) == 0);
static_assert(offsetof(IO_BLOCK_EX, uLength) == 4);
static_assert(offsetof(IO_BLOCK_EX, pbyData) == 8);
static_assert(offsetof(IO_BLOCK_EX, uIndex) == 16);
static_assert(offsetof(IO_BLOCK_EX, bRequest) == 20);
static_assert(offsetof(IO_BLOCK_EX, bmRequestType) == 21);
static_assert(offsetof(IO_BLOCK_EX, fTransferDirectionIn) == 22);
static_assert(sizeof(IO_BLOCK_EX) == 24);

// The device descriptor the driver reports: 8 bytes.
struct DEVICE_DESCRIPTOR {
    uint16_t usVendorId;
    uint16_t usProductId;
    uint16_t usBcdDevice;
    uint16_t usLanguageId;
};
static_assert(sizeof(DEVICE_DESCRIPTOR) == 8);

// One pipe of the configuration: 8 bytes.
struct PipeRecord {
    uint16_t MaximumPacketSize;
    uint8_t EndpointAddress;
    uint8_t Interval;
    uint32_t PipeType;
};
static_assert(offsetof(PipeRecord, EndpointAddress) == 2);
static_assert(offsetof(PipeRecord, PipeType) == 4);
static_assert(sizeof(PipeRecord) == 8);

// The pipe configuration: a count and room for 8 pipes, 68 bytes.
struct USBSCAN_PIPE_CONFIGURATION {
    uint32_t NumberOfPipes;
    PipeRecord PipeInfo[8];
};
static_assert(offsetof(USBSCAN_PIPE_CONFIGURATION, PipeInfo) == 4);
static_assert(sizeof(USBSCAN_PIPE_CONFIGURATION) == 68);

// The request block for a vendor request as the library issues it.
IO_BLOCK_EX VendorRequestBlock(uint8_t request_type, uint8_t request, uint16_t value,
                               uint16_t index, void* data, uint16_t length);

}  // namespace tolmarix::windows_platform
