// What the RK370XE does differently from the RK350 on the family's operations.
#pragma once

#include "drivers/rk350/rk350_firmware_update.h"
#include "drivers/rk350/rk350_variant.h"

namespace tolmarix::rk370xe {

extern const rk350::Variant kRk370xeVariant;

// Its firmware update: ".vqz" version words 0xF200 to 0xF3FF, its own log names, and the ".rbn"
// data area read back after the presence search.
extern const rk350::FirmwareVariant kRk370xeFirmware;

}  // namespace tolmarix::rk370xe
