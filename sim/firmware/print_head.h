// The thermal print heads of the simulated scanners: what they put on paper. Attached to a
// firmware, a head takes over request 0x88 (still recording it in state.prints) and, for each
// print, keeps the image it printed from the device's print buffers (image 0: buffer 1, which
// request 0xB4 loads from the ROM image in flash; otherwise the RAM image in buffer 2) with the
// settings the device held then.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

inline constexpr uint32_t kRomPrintAddress = 0x70000;

struct PrintedImage {
    uint8_t image = 0;        // wValue bits 0-6 (0-5 on the RK370XE): 0 the ROM image, 1 the RAM image
    bool direction = false;   // wValue bit 7 (the RK370XE's A4 print: its mode)
    bool flag = false;        // wValue bit 6 of the RK370XE's A4 print
    uint32_t steps = 0;       // 24 bits: wValue bits 8-15 over wIndex
    uint8_t density = 0;      // OUT 0xC4 last received
    PrintGeometry geometry;   // OUT 0x96 as received for each image
    bool sheet = false;       // a sheet lay on the paper sensors (status bits 4-8)
    std::vector<uint8_t> raster;  // the print buffer of the image, as it stood
};

struct PrintHeadLog {
    std::vector<PrintedImage> printed;
};

// The head of the command-set-1 scanners (OUT 0x88, image 1 the RAM image); the log lives as
// long as either holds it.
std::shared_ptr<PrintHeadLog> AttachRk220PrintHead(CommandSetFirmware& firmware);
// The RK370XE's head of 1728 dots (216 bytes a line), whose print request carries the image in
// wValue bits 0-5 and a flag in bit 6.
std::shared_ptr<PrintHeadLog> AttachRk370xePrintHead(CommandSetFirmware& firmware);
// The LV800 family's head on a command-set-2 firmware: request 0x88 in both directions; any
// image but 0 is the RAM image. `steps` holds the length sent (wIndex); `sheet` is true when a
// paper sensor (status bits 0 and 1, clear for paper) saw a sheet. The status form (IN 0x88)
// answers state.print_status and prints only when that is 0.
std::shared_ptr<PrintHeadLog> AttachLv800PrintHead(CommandSetFirmware& firmware);

// The ROM image as the device's flash holds it: `bytes` from 0x70000.
std::span<const uint8_t> RomPrintImage(const CommandSetFirmware& firmware, size_t bytes);

}  // namespace tolmarix::sim
