/*
 * Passes one device byte through a local to two destinations, so a failed request changes neither
 * of them.
 */
#include "drivers/rk220/rk220_version_probe.h"

#include "device/command_set1.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

int RK220_ReadFirmwareVersion(uint8_t* byte) {
    uint8_t major = 0;
    if (Cmd1_ReadFirmwareMajor4(major) != 1) return TOLMARIX_DEVICE_ERROR;
    *byte = major;
    g_rk220_fw_version = major;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
