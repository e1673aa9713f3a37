// The LV800's entry for the firmware update.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_firmware_update.h"

namespace tolmarix::lv800 {

int LV800_VQ_FirmwareUpdate(const char* path) { return LV800_FirmwareUpdate(path, g_lv800); }

}  // namespace tolmarix::lv800
