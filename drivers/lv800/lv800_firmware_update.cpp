/*
 * Runs firmware updates and direct flash transfers for the LV800 family. Updates go to the shared
 * routines with the firmware description of the state's variant, so one body serves each model of
 * the family. The flash pair is split into a worker that answers true or false and an outer
 * function that adds the scanner-on test and turns the result into 1 or 0.
 */
#include "drivers/lv800/lv800_firmware_update.h"

#include <cstdio>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/shared/firmware_update.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

int LV800_FirmwareUpdate(const char* path, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_FirmwareUpdate")) return refused;
    return shared::UpdateFirmware(*s.variant->firmware, path);
}

int LV800_VQ_FirmwareUpdate(const char* path) { return LV800_FirmwareUpdate(path, g_lv800); }

int A6_FirmwareUpdate0(const char* path, const Lv800State& s) {
    return shared::UpdateFirmwareRbn(*s.variant->firmware, path);
}

int A6_FirmwareUpdate1(const char* path, const Lv800State& s) {
    return shared::UpdateFirmwareVqz(*s.variant->firmware, path);
}

int A6_FirmwareUpdate2(const char* path, const Lv800State& s) {
    return shared::UpdateFirmwareFrm(*s.variant->firmware, path);
}

// The && chain is the protocol order: address, announced write, data, then buffer to flash. A
// failed step keeps the later ones from being sent, so flash is not programmed from a buffer whose
// transfer failed.
bool WriteFlashPage(std::span<const uint8_t> page, uint32_t address, uint32_t length,
                    const Lv800State& s) {
    // The bulk write takes kFlashPageBytes from the page whatever `length` says, so a shorter span
    // would be read past its end.
    if (page.size() < kFlashPageBytes) return false;
    const BufferRequests& set = *s.variant->firmware->buffers;
    return Cmd2_SetFlashAddress(address) && set.begin_write(kBufferFirmware, length) &&
           Usb_BulkWrite(page.data(), kFlashPageBytes) && set.to_flash(kBufferFirmware, length);
}

bool ReadFlash(std::span<uint8_t> buffer, uint32_t address, uint32_t length, const Lv800State& s) {
    if (buffer.size() < length) return false;
    const shared::FirmwareUpdateVariant& v = *s.variant->firmware;
    uint32_t moved = 0;
    // A read that reports success but moved fewer bytes than asked still counts as failed, because
    // `moved` must equal `length`.
    return LoadFlash(*v.buffers, address, kBufferFirmware, length) &&
           v.buffers->begin_read(kBufferFirmware, length) &&
           v.read_data_area(buffer.data(), length, &moved) == 1 && moved == length;
}

int LV800_KM_FlashWrite(std::span<const uint8_t> page, uint32_t address, uint32_t length,
                        Lv800State& s) {
    // Success is 1 here, not TOLMARIX_OK, and the refusal is non-zero too, so a caller must
    // compare with 1.
    if (RefuseWhenOffFailStatus(s, "LV800_KM_FlashWrite")) return TOLMARIX_SCANNER_OFF;
    return WriteFlashPage(page, address, length, s) ? 1 : 0;
}

int LV800_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length,
                       Lv800State& s) {
    if (RefuseWhenOffFailStatus(s, "LV800_KM_FlashRead")) return TOLMARIX_SCANNER_OFF;
    return ReadFlash(buffer, address, length, s) ? 1 : 0;
}

}  // namespace tolmarix::lv800
