#include "drivers/rk220/rk220_firmware_update.h"

#include "device/command_set1.h"
#include "device/usb_link.h"

namespace tolmarix::rk220 {

namespace {
// The whole data area as one pipe read (the piece size is not used by that read).
int ReadDataArea(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadChunked(buffer, length, kPiece16K, moved);
}
}  // namespace

const FirmwareUpdateVariant kRk220FirmwareUpdate = {
    .buffers = &kCommandSet1Buffers,
    .set_data_length = Cmd1_SetDataLength,
    .read_data_area = ReadDataArea,
};

int RK220_UpdateFirmwareFrm(const char* path) {
    return UpdateFirmwareFrm(kRk220FirmwareUpdate, path);
}

int RK220_UpdateFirmwareRbn(const char* path) {
    return UpdateFirmwareRbn(kRk220FirmwareUpdate, path);
}

}  // namespace tolmarix::rk220
