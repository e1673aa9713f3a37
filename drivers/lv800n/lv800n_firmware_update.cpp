/*
 * Runs firmware updates and raw flash transfers by handing them to the shared and family code with
 * the model's firmware description or state. LV800N_FirmwareUpdate is the guarded way in: it tests
 * that the scanner is on and folds failures into one code. The other functions make no such test,
 * so their caller must see to it.
 */
#include "drivers/lv800n/lv800n_firmware_update.h"

#include "device/command_set2.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_firmware_update.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "drivers/shared/firmware_update.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
int LV800N_FirmwareUpdate(const char* path, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_FirmwareUpdate")) return refused;
    // AnyFailure hides which step failed; the two functions by file kind below pass the shared
    // status on unfolded.
    return AnyFailure(shared::UpdateFirmware(*s.base.variant->firmware, path));
}

int LV800N_VQ_FirmwareUpdate(const char* path) { return LV800N_FirmwareUpdate(path, g_lv800n); }

int LV800N_UpdateFirmwareFrm(const char* path, const Lv800nState& s) {
    return shared::UpdateFirmwareFrm(*s.base.variant->firmware, path);
}

int LV800N_UpdateFirmwareRbn(const char* path, const Lv800nState& s) {
    return shared::UpdateFirmwareRbn(*s.base.variant->firmware, path);
}

int LV800N_FlashWrite(std::span<const uint8_t> page, uint32_t address, uint32_t length,
                      Lv800nState& s) {
    return lv800::WriteFlashPage(page, address, length, s.base) ? TOLMARIX_OK : kFailure;
}

int LV800N_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length,
                     Lv800nState& s) {
    return lv800::ReadFlash(buffer, address, length, s.base) ? TOLMARIX_OK : kFailure;
}

}  // namespace tolmarix::lv800n
