/*
 * Binds the RK350 family's firmware update to this driver's kRk370xeFirmware description and
 * g_rk370xe state. The public entry passes the path alone, while the three others fix the file
 * kind themselves. The page write needs neither description nor state, and the read takes only its
 * data-area setting from the description.
 */
#include "drivers/rk370xe/rk370xe_firmware_update.h"

#include "device/device_memory.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

using shared::FirmwareFileKind;

int RK370XE_VQ_FirmwareUpdate(const char* path) {
    return rk350::UpdateFirmware(kRk370xeFirmware, g_rk370xe, path);
}

int A4_370_FirmwareUpdate2(const char* path) {
    return rk350::UpdateFirmwareKind(kRk370xeFirmware, g_rk370xe, FirmwareFileKind::Frm, path);
}

int A4_370_FirmwareUpdate1(const char* path) {
    return rk350::UpdateFirmwareKind(kRk370xeFirmware, g_rk370xe, FirmwareFileKind::Vqz, path);
}

int RK370XE_UpdateFirmwareRbn(const char* path) {
    return rk350::UpdateFirmwareKind(kRk370xeFirmware, g_rk370xe, FirmwareFileKind::Rbn, path);
}

// The span's fixed extent obliges the caller to hold a full page of kMemoryPageBytes, whatever
// `length` says.
int RK370XE_WriteMemoryPage(std::span<const uint8_t, rk350::kMemoryPageBytes> page,
                            uint32_t address, uint32_t length) {
    return rk350::WriteMemoryPage(page, address, length);
}

int RK370XE_ReadMemory(std::span<uint8_t> data, uint32_t address, uint32_t length) {
    return rk350::ReadMemory(data, address, length, kRk370xeFirmware.update.read_data_area);
}

}  // namespace tolmarix::rk370xe
