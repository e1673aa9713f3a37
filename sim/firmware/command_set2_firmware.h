// The firmware of the scanners of interface kind 2: the shared request core and command set
// 2's own requests.
#pragma once

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

class CommandSet2Firmware : public CommandSetFirmware {
public:
    CommandSet2Firmware();
};

}  // namespace tolmarix::sim
