/*
 * Carries out each device operation with a single Win32 call and reports its result as 1 or 0.
 * Open yields a file handle for the device or pipe named; the descriptor, configuration and
 * control requests go through DeviceIoControl on it, pipe data through ReadFile and WriteFile. The
 * caller keeps the handle and ends it with Close.
 */
#include "platform/windows/device_io.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/still_image_records.h"
#include "tolmarix_platform.h"

namespace tolmarix::windows_platform {

IO_BLOCK_EX VendorRequestBlock(uint8_t request_type, uint8_t request, uint16_t value,
                               uint16_t index, void* data, uint16_t length) {
    IO_BLOCK_EX block{};
    block.uOffset = value;
    block.uLength = length;
    block.pbyData = static_cast<uint8_t*>(data);
    block.uIndex = index;
    block.bRequest = request;
    block.bmRequestType = request_type;
    // Bit 7 of the request type is the direction: 0xC0 gives 1, 0x40 gives 0.
    block.fTransferDirectionIn = (request_type & 0x80) != 0 ? 1 : 0;
    return block;
}

void* Open(const char* name, int access) {
    DWORD desired = 0;
    if (access & TOLMARIX_ACCESS_READ) desired |= GENERIC_READ;
    if (access & TOLMARIX_ACCESS_WRITE) desired |= GENERIC_WRITE;
    // Exclusive and synchronous: every transfer completes before its call returns.
    HANDLE handle = CreateFileA(name, desired, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileA fails with INVALID_HANDLE_VALUE, which is not null; it is mapped to null, the
    // value Close ignores.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void Close(void* handle) {
    if (handle) CloseHandle(handle);
}

int DeviceDescriptor(void* device, uint8_t descriptor[8]) {
    DEVICE_DESCRIPTOR record{};
    DWORD returned = 0;
    // The same record serves as input and output buffer.
    if (!DeviceIoControl(device, kIoctlGetDeviceDescriptor, &record, sizeof record, &record,
                         sizeof record, &returned, nullptr))
        return 0;
    std::memcpy(descriptor, &record, sizeof record);
    return 1;
}

int PipeConfiguration(void* device, uint8_t configuration[68]) {
    USBSCAN_PIPE_CONFIGURATION record{};
    DWORD returned = 0;
    if (!DeviceIoControl(device, kIoctlGetPipeConfiguration, nullptr, 0, &record, sizeof record,
                         &returned, nullptr))
        return 0;
    // The record is exactly 68 bytes by its static_assert, so the copy fills the caller's array.
    std::memcpy(configuration, &record, sizeof record);
    return 1;
}

int Control(void* device, uint8_t request_type, uint8_t request, uint16_t value, uint16_t index,
            void* data, uint16_t length, uint32_t* moved) {
    *moved = 0;
    IO_BLOCK_EX block = VendorRequestBlock(request_type, request, value, index, data, length);
    DWORD returned = 0;
    // The data buffer is passed both inside the block and as the output buffer, whichever way the
    // request goes.
    const BOOL ok = DeviceIoControl(device, kIoctlSendUsbRequest, &block, sizeof block, data,
                                    length, &returned, nullptr);
    *moved = returned;
    return ok ? 1 : 0;
}

int Read(void* pipe, void* data, uint32_t length, uint32_t* moved) {
    DWORD got = 0;
    const BOOL ok = ReadFile(pipe, data, length, &got, nullptr);
    *moved = got;
    // The byte count has been handed on even if the call failed.
    return ok ? 1 : 0;
}

int Write(void* pipe, const void* data, uint32_t length, uint32_t* moved) {
    DWORD put = 0;
    const BOOL ok = WriteFile(pipe, data, length, &put, nullptr);
    *moved = put;
    return ok ? 1 : 0;
}

}  // namespace tolmarix::windows_platform
