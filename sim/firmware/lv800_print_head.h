// The LV800 family's thermal print head on a simulated scanner: what it put on paper. Attached
// to a command-set-2 firmware, it takes over request 0x88 in both directions (still recording
// it in state.prints) and, for each print, keeps the image it printed from the device's print
// buffers (image 0: buffer 1, which request 0xB4 loads from flash; any other: the RAM image in
// buffer 2), the length it was sent and the settings the device held then. The status form
// (IN 0x88) answers state.print_status and prints only when that is 0.
#pragma once

#include <memory>

#include "sim/firmware/command_set_firmware.h"
#include "sim/firmware/rk220_print_head.h"

namespace tolmarix::sim {

// `steps` holds the length sent (wIndex); `sheet` is true when a paper sensor (status bits 0
// and 1, clear for paper) saw a sheet.
std::shared_ptr<PrintHeadLog> AttachLv800PrintHead(CommandSetFirmware& firmware);

}  // namespace tolmarix::sim
