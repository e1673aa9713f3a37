// The RK220K's firmware update entry.
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_firmware_update.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::rk220k {

// The USB check option is off while the update runs and set back afterwards, whatever the
// update answered; on firmware without the check, or with the scanner off, neither is sent.
int RK220K_VQ_FirmwareUpdate(const char* path) {
    const auto kept = g_rk220k.usb_check_option;
    RK220K_VQ_SetUsbCheckOption(0, 0);
    const int result = shared::UpdateFirmware(kRk220kFirmwareUpdate, path);
    RK220K_VQ_SetUsbCheckOption(kept[0], kept[1]);
    return result;
}

}  // namespace tolmarix::rk220k
