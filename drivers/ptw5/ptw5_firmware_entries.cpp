// The PTW5 driver's firmware-update entry.
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_firmware_update.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_FirmwareUpdate(const char* path) { return FirmwareUpdate(path); }

}  // namespace tolmarix::ptw5
