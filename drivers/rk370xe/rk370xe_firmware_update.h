// The RK370XE's firmware update, the family's (drivers/rk350/rk350_firmware_update.h) with its
// own version range and log names: ".frm" and ".vqz" images at 0xB0010, ".rbn" whole flash
// images keeping the device's data area, which comes back after a search for the scanner.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/rk350/rk350_device_memory.h"

namespace tolmarix::rk370xe {

// ".frm": 0, 4 or 9; the log line "A4_370_FirmwareUpdate2 : make sure that device is
// opended.\n" when it finds the link closed while the log switch is on.
int A4_370_FirmwareUpdate2(const char* path);
// ".vqz": as ".frm", also 7 for a version word outside 0xF200 to 0xF3FF and 99 for a wrong
// check word (both tested before anything is sent); the log name "A4_370_FirmwareUpdate1".
int A4_370_FirmwareUpdate1(const char* path);
// ".rbn": 0, 4 or 9; 4 also when the scanner is gone at the read-back, with nothing read.
int RK370XE_UpdateFirmwareRbn(const char* path);

// No operation calls these: a page written through buffer 0 into flash at the address, and the
// length read from flash at the address (after a search for the scanner); 0, 4 or (a buffer
// shorter than the length) 8.
int RK370XE_WriteMemoryPage(std::span<const uint8_t, rk350::kMemoryPageBytes> page,
                            uint32_t address, uint32_t length);
int RK370XE_ReadMemory(std::span<uint8_t> data, uint32_t address, uint32_t length);

}  // namespace tolmarix::rk370xe
