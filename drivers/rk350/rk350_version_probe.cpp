/*
 * Reads the firmware version bytes, each function handing one command-set read to ReadByteInto,
 * which turns the outcome into the driver's status code.
 */
#include "drivers/rk350/rk350_version_probe.h"

#include "core/status_helpers.h"
#include "device/command_set1.h"

namespace tolmarix::rk350 {

int RK350_ReadFirmwareVersion(uint8_t* byte) { return ReadByteInto(Cmd1_ReadFirmwareMajor, byte); }
int RK350_ReadFirmwareSubVersion(uint8_t* byte) {
    return ReadByteInto(Cmd1_ReadFirmwareMinor, byte);
}
int RK350_ReadVersionBlock(uint8_t* byte) { return ReadByteInto(Cmd1_ReadFirmwareMajor4, byte); }

}  // namespace tolmarix::rk350
