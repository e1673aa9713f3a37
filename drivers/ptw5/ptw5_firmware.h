// The PTW5 family's firmware update: ".frm" and ".rbn" files over command set 2, through device
// buffer 0, with the family's shared update sequences (the A6 updates the same way); and the
// family's own flash write and read through that buffer, which no update and no export uses.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::ptw5 {

// Command set 2's buffer requests and data length; the data area comes back in one pipe read
// after the presence search; no ".vqz" files.
extern const shared::FirmwareUpdateVariant kPtw5FirmwareUpdate;

// 6 while the scanner is off, nothing read or sent. Firmware of the versioned line: the update
// the path names (".frm" before ".rbn", by substring); older firmware: the update for firmware
// without the versioned line (UpdateKeepingAreas). 0; 9 when the path names neither or the file
// is unusable (nothing sent); 4 when a request or transfer fails or the device does not confirm
// the image.
int UpdateFirmwareOfLine(const char* path, bool versioned);

// The PTW5's: firmware classes 2 and 3 are of the versioned line, any other class (which no open
// sets) is not.
int FirmwareUpdate(const char* path, const Ptw5State& s = g_ptw5);

// The two updates by themselves (no scanner-on test): 0, 4 or 9.
int PTW5_FirmwareUpdateFrm(const char* path);
int PTW5_FirmwareUpdateRbn(const char* path);

// The update for firmware before the versioned line: a path naming ".frm" answers 7 (such
// firmware takes no raw image), one naming ".rbn" runs the keep-areas update, any other 9; the
// two last with nothing sent.
int UpdateKeepingAreas(const char* path);
// The file padded with 0xFF to a whole block of 256 bytes, the device's areas at 0x50000 and
// 0x70000 (0x10000 bytes each) read back and copied into it, then written as a whole flash image
// from address 0. 9 when the file does not open or its image does not reach the end of the
// second area (nothing sent); 4 when a request or transfer fails or the tries are used up.
int PTW5_FirmwareUpdateKeepAreas(const char* path);

// Requests 0x91 with the address, 0x92 (selector 0) with the length, the `length` bytes of
// `data` on the bulk-out pipe, then 0x97 (selector 0): 1 done, 0 at the first failure.
int PTW5_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length);
// Requests 0x91 with the address, 0xB4 and 0x9A (selector 0) with the length, then `length`
// bytes from the bulk-in pipe into `data`: 1 done, 0 at the first failure.
int PTW5_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length);

}  // namespace tolmarix::ptw5
