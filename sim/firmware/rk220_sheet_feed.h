// A sheet waiting at the RK220's feeder entry, which the paper preparation (OUT 0xC2 with 128)
// draws in: `travel_ms` of virtual time later the sensors see it, and the status word (IN 0x51)
// carries their bits from then on. Before that, and after a preparation with any other value,
// the status word is what the firmware state holds.
#pragma once

#include <cstdint>

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

inline constexpr uint16_t kPrepareToSensors = 128;
// The paper sensors (bits 4 to 8) and the infrared sensors (bits 15 to 19) of the status word.
inline constexpr uint32_t kRk220SheetSensorBits = 0x1F0;
inline constexpr uint32_t kRk220InfraredSensorBits = 0xF8000;

struct SheetFeed {
    uint32_t travel_ms = 50;  // from the preparation to the sensors
    uint32_t sensor_bits = kRk220SheetSensorBits | kRk220InfraredSensorBits;
};

// Replaces the firmware's OUT 0xC2 and IN 0x51 with a feed of one waiting sheet. The firmware
// must be attached to a device on a bus (the feed follows the bus's clock).
void FeedSheetOnPrepare(CommandSetFirmware& firmware, SheetFeed feed = {});

}  // namespace tolmarix::sim
