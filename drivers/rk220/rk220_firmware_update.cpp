/*
 * Binds the shared firmware updater to this driver through one constant set of hooks; the three
 * entries differ only in which shared function gets the path, and each returns that function's
 * answer unchanged.
 */
#include "drivers/rk220/rk220_firmware_update.h"

#include "device/command_set1.h"
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

const shared::FirmwareUpdateVariant kRk220FirmwareUpdate = {
    .buffers = &kCommandSet1Buffers,
    .set_data_length = Cmd1_SetDataLength,
    .read_data_area = ReadPipeAtOnce,
};

int RK220_VQ_FirmwareUpdate(const char* path) {
    return shared::UpdateFirmware(kRk220FirmwareUpdate, path);
}

int RK220_UpdateFirmwareFrm(const char* path) {
    return shared::UpdateFirmwareFrm(kRk220FirmwareUpdate, path);
}

int RK220_UpdateFirmwareRbn(const char* path) {
    return shared::UpdateFirmwareRbn(kRk220FirmwareUpdate, path);
}

}  // namespace tolmarix::rk220
