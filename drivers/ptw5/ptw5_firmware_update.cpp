/*
 * Hands firmware files to the shared update sequences, together with the command set 2 table they
 * work through. FirmwareUpdate first tests that the scanner is on; the two single-format calls go
 * straight to their sequence without that test.
 */
#include "drivers/ptw5/ptw5_firmware_update.h"

#include "api/connection_state.h"
#include "device/command_set2.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

const rk220::FirmwareUpdateVariant kPtw5FirmwareUpdate = {
    .buffers = &kCommandSet2Buffers,
    .set_data_length = Cmd2_SetDataLength,
    .read_data_area = ReadPipeAtOnce,
};

int FirmwareUpdate(const char* path) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return rk220::UpdateFirmware(kPtw5FirmwareUpdate, path);
}

int PTW5_FirmwareUpdateFrm(const char* path) {
    return rk220::UpdateFirmwareFrm(kPtw5FirmwareUpdate, path);
}

int PTW5_FirmwareUpdateRbn(const char* path) {
    return rk220::UpdateFirmwareRbn(kPtw5FirmwareUpdate, path);
}

}  // namespace tolmarix::ptw5
