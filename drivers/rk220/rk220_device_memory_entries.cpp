// The RK220's entries for the firmware update and the serial number.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_firmware_update.h"
#include "drivers/rk220/rk220_serial.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::rk220 {

int RK220_VQ_FirmwareUpdate(const char* path) { return shared::UpdateFirmware(kRk220FirmwareUpdate, path); }
int RK220_VQ_GetSerial(uint8_t* buffer) { return ReadSerialNumber(buffer); }
int RK220_VQ_SetSerial(uint8_t* buffer) { return WriteSerialNumber(buffer); }

}  // namespace tolmarix::rk220
