// The A6 driver's firmware-update entry.
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_firmware_update.h"

namespace tolmarix::a6 {

int A6_VQ_FirmwareUpdate(const char* path) { return FirmwareUpdate(path); }

}  // namespace tolmarix::a6
