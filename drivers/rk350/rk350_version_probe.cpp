#include "drivers/rk350/rk350_version_probe.h"

#include "device/command_set1.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

int RK350_ReadFirmwareVersion(uint8_t* byte) {
    uint8_t major = 0;
    if (Cmd1_ReadFirmwareMajor(major) != 1) return TOLMARIX_DEVICE_ERROR;
    *byte = major;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
