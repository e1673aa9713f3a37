// The RK220K's firmware update and the flash transfers it is made of.
#include "drivers/rk220k/rk220k_firmware_update.h"

#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

const shared::FirmwareUpdateVariant kRk220kFirmwareUpdate = {
    .buffers = &kCommandSet1Buffers,
    .set_data_length = Cmd1_SetDataLength,
    .read_data_area = Usb_BulkReadSingle,
    .takes_vqz = true,
    .vqz_first_version = kFirstFirmwareWord,
    .vqz_last_version = kLastFirmwareWord,
};

// The USB check option is off while the update runs and set back afterwards, whatever the
// update answered; on firmware without the check, or with the scanner off, neither is sent.
int RK220K_VQ_FirmwareUpdate(const char* path) {
    const auto kept = g_rk220k.usb_check_option;
    RK220K_VQ_SetUsbCheckOption(0, 0);
    const int result = shared::UpdateFirmware(kRk220kFirmwareUpdate, path);
    RK220K_VQ_SetUsbCheckOption(kept[0], kept[1]);
    return result;
}

int RK220K_UpdateFirmwareFrm(const char* path) {
    return shared::UpdateFirmwareFrm(kRk220kFirmwareUpdate, path);
}

int RK220K_UpdateFirmwareVqz(const char* path) {
    return shared::UpdateFirmwareVqz(kRk220kFirmwareUpdate, path);
}

int RK220K_UpdateFirmwareRbn(const char* path) {
    return shared::UpdateFirmwareRbn(kRk220kFirmwareUpdate, path);
}

int RK220K_KM_FlashWrite(std::span<const uint8_t> buffer, uint32_t address, uint32_t length) {
    if (buffer.size() < kFlashWriteBytes) return TOLMARIX_OUT_OF_RANGE;
    if (!Cmd1_SetFlashAddress(address) || !Cmd1_BeginBufferWrite(kBufferFirmware, length) ||
        !Usb_BulkWrite(buffer.data(), kFlashWriteBytes) ||
        !Cmd1_BufferToFlash(kBufferFirmware, length))
        return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK220K_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length) {
    if (buffer.size() < length) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(
        ReadFlashPage(kCommandSet1Buffers, buffer, address, length, Usb_BulkReadSingle));
}

}  // namespace tolmarix::rk220k
