#include "drivers/ptw5/ptw5_flash.h"

#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"

namespace tolmarix::ptw5 {

int PTW5_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length) {
    // Exactly the announced bytes: the device takes no more, and the caller's buffer holds no
    // more than it says.
    const bool done = data != nullptr && Cmd2_SetFlashAddress(address) &&
                      Cmd2_BeginBufferWrite(kBufferFirmware, length) &&
                      Usb_BulkWrite(data, length) && Cmd2_BufferToFlash(kBufferFirmware, length);
    return done ? 1 : 0;
}

int PTW5_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length) {
    const bool done = data != nullptr &&
                      LoadFlash(kCommandSet2Buffers, address, kBufferFirmware, length) &&
                      Cmd2_BeginBufferRead(kBufferFirmware, length) &&
                      Usb_BulkReadChunked(data, length, kPiece16K);
    return done ? 1 : 0;
}

}  // namespace tolmarix::ptw5
