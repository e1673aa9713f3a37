// The RK350's firmware update entry.
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_firmware_update.h"

namespace tolmarix::rk350 {

int RK350_VQ_FirmwareUpdate(const char* path) {
    return UpdateFirmware(kRk350Firmware, g_rk350, path);
}

}  // namespace tolmarix::rk350
