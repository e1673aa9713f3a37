// The RK220G's firmware entries, which it shares with the RK220 as they stand: ".frm" and
// ".rbn" files over command set 1 and the 24-byte serial record.
#include "drivers/rk220/rk220_firmware_update.h"
#include "drivers/rk220/rk220_serial.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::rk220g {

int RK220G_VQ_FirmwareUpdate(const char* path) {
    return shared::UpdateFirmware(rk220::kRk220FirmwareUpdate, path);
}
int RK220G_VQ_GetSerial(uint8_t* buffer) { return rk220::ReadSerialNumber(buffer); }
int RK220G_VQ_SetSerial(uint8_t* buffer) { return rk220::WriteSerialNumber(buffer); }

}  // namespace tolmarix::rk220g
