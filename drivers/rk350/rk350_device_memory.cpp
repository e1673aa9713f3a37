/*
 * Moves data between the host and device flash by way of the firmware buffer. Both directions set
 * the flash address first, and a failed step ends the operation with a device error.
 */
#include "drivers/rk350/rk350_device_memory.h"

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/usb_link.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

int WriteMemoryPage(std::span<const uint8_t, kMemoryPageBytes> page, uint32_t address,
                    uint32_t length) {
    // The chain stops at the first failure, so the buffer is not copied to flash unless the whole
    // page went out.
    if (!Cmd1_SetFlashAddress(address) || !Cmd1_BeginBufferWrite(kBufferFirmware, length) ||
        !Usb_BulkWrite(page.data(), kMemoryPageBytes) ||
        !Cmd1_BufferToFlash(kBufferFirmware, length))
        return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int ReadMemory(std::span<uint8_t> data, uint32_t address, uint32_t length, PipeRead read) {
    // Tested before any request, because the pipe read stores `length` bytes into `data`.
    if (data.size() < length) return TOLMARIX_OUT_OF_RANGE;
    if (!Cmd1_SetFlashAddress(address) || !Cmd1_FlashToBuffer(kBufferFirmware, length) ||
        !Cmd1_BeginBufferRead(kBufferFirmware, length) || !read(data.data(), length, nullptr))
        return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK350_WriteMemoryPage(std::span<const uint8_t> data, uint32_t address, uint32_t length) {
    if (data.size() < length) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(WriteFlashPage(kCommandSet1Buffers, data, address, length));
}

int RK350_ReadMemory(std::span<uint8_t> buffer, uint32_t address, uint32_t length) {
    return ReadMemory(buffer, address, length, Usb_BulkReadSingle);
}

}  // namespace tolmarix::rk350
