// The A6 driver's firmware update and flash access: the PTW5 family's ".frm" and ".rbn" updates,
// and for firmware older than the versioned line (major byte below 0xD0) a whole flash image that
// keeps the device's two 64 KiB areas at 0x50000 and 0x70000.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

// 6 while the scanner is off, nothing read or sent. Major byte 0xD0 or above: the update the path
// names (".frm" before ".rbn", by substring), 9 for neither. Below: 7 for a path naming ".frm",
// the keep-areas update for one naming ".rbn", 9 for neither (nothing sent). 0, 4 or 9 as the
// updates answer.
int FirmwareUpdate(const char* path, const A6State& s = g_a6);

int A6_FirmwareUpdateFrm(const char* path);
int A6_FirmwareUpdateRbn(const char* path);
// The PTW5 family's keep-areas update (PTW5_FirmwareUpdateKeepAreas).
int A6_FirmwareUpdateKeepAreas(const char* path);

// The PTW5 family's flash write and read through buffer 0: 0 done, 4 at the first failure.
int A6_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length);
int A6_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length);

}  // namespace tolmarix::a6
