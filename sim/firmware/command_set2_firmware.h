// The firmware of the scanners of interface kind 2: the shared request core and command set
// 2's own requests.
#pragma once

#include <cstdint>

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

// Raw status bits of the sheet sensors: command set 2 clears bit 0 (first sensor) and bit 1
// (second) while they see a sheet.
inline constexpr uint32_t kSet2NoSheetBits = 0x3;
// The fixed pair (wValue, wIndex) of IN 0x85 that makes a scan start a calibration scan.
inline constexpr uint16_t kCalibrationScanMarkValue = 0xAAAA;
inline constexpr uint16_t kCalibrationScanMarkIndex = 0x5555;

class CommandSet2Firmware : public CommandSetFirmware {
public:
    CommandSet2Firmware();
};

}  // namespace tolmarix::sim
