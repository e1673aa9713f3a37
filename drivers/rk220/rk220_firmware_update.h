// The RK220's firmware update: ".frm" and ".rbn" files over command set 1. The RK220G updates
// the same way. The RK220's update entry is defined beside it.
#pragma once

#include "drivers/shared/firmware_update.h"

namespace tolmarix::rk220 {

// Command set 1's buffer requests; the data area comes back in one pipe read after the
// presence search; no ".vqz" files.
extern const shared::FirmwareUpdateVariant kRk220FirmwareUpdate;

// 0, 4 or 9.
int RK220_UpdateFirmwareFrm(const char* path);
int RK220_UpdateFirmwareRbn(const char* path);

}  // namespace tolmarix::rk220
