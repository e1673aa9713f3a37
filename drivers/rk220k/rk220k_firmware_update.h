// The RK220K's firmware update: ".frm", ".vqz" (version words 0xE400 to 0xE5FF) and ".rbn"
// files over command set 1, the data area of a ".rbn" update read back in one pipe read
// without the presence search. The update itself is the one all families share
// (drivers/shared/firmware_update.h); the entry (rk220k_entries.h) switches the USB check option
// off around it.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/shared/firmware_update.h"

namespace tolmarix::rk220k {

extern const shared::FirmwareUpdateVariant kRk220kFirmwareUpdate;

// 0, 4 or 9; the ".vqz" update also 7 (version outside the range) and 99 (check word).
int RK220K_UpdateFirmwareFrm(const char* path);
int RK220K_UpdateFirmwareVqz(const char* path);
int RK220K_UpdateFirmwareRbn(const char* path);

// No exported operation calls these.
inline constexpr uint32_t kFlashWriteBytes = 65536;
// Request 0x91 with the address, 0x92 (buffer 0, length), the first 65536 bytes of `buffer` on
// the bulk-out pipe whatever the length, then 0x97 (buffer 0, length). 8 with nothing sent when
// the buffer holds fewer than 65536 bytes; 4 at the first failure; else 0.
int RK220K_KM_FlashWrite(std::span<const uint8_t> buffer, uint32_t address, uint32_t length);
// Request 0x91 with the address, 0xB4 and 0x9A (buffer 0, length), then one pipe read of the
// length into `buffer`. 8 with nothing sent when the buffer is shorter than the length; 4 at
// the first failure; else 0.
int RK220K_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length);

}  // namespace tolmarix::rk220k
