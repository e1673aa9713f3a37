/*
 * Routes an A6 firmware update by the major byte in the driver state: newer firmware takes the
 * shared update code with the PTW5 family's variant, older firmware the family's update that keeps
 * areas of the flash. The single-format updates below skip both the scanner test and that choice,
 * so their caller has to make them.
 */
#include "drivers/a6/a6_firmware_update.h"

#include "core/connection_state.h"
#include "drivers/ptw5/ptw5_firmware_update.h"
#include "drivers/ptw5/ptw5_flash.h"
#include "drivers/shared/firmware_update.h"
#include "tolmarix.h"

namespace tolmarix::a6 {
namespace {

constexpr uint8_t kVersionedMajor = 0xD0;

const shared::FirmwareUpdateVariant& Variant() { return ptw5::kPtw5FirmwareUpdate; }

}  // namespace

int FirmwareUpdate(const char* path, const A6State& s) {
    // Tested before the version, so with the scanner off neither update gets as far as the path.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (s.firmware_major >= kVersionedMajor) return shared::UpdateFirmware(Variant(), path);
    return ptw5::UpdateKeepingAreas(path);
}

int A6_FirmwareUpdateFrm(const char* path) { return shared::UpdateFirmwareFrm(Variant(), path); }

int A6_FirmwareUpdateRbn(const char* path) { return shared::UpdateFirmwareRbn(Variant(), path); }

int A6_FirmwareUpdateKeepAreas(const char* path) {
    return ptw5::PTW5_FirmwareUpdateKeepAreas(path);
}

// Success is exactly 1 from the family; any other result becomes 4.
int A6_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length) {
    return ptw5::PTW5_KM_FlashWrite(data, address, length) == 1 ? TOLMARIX_OK
                                                                : TOLMARIX_DEVICE_ERROR;
}

int A6_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length) {
    return ptw5::PTW5_KM_FlashRead(data, address, length) == 1 ? TOLMARIX_OK
                                                               : TOLMARIX_DEVICE_ERROR;
}

}  // namespace tolmarix::a6
