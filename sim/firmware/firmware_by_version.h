// A simulated scanner by its firmware version: the firmware of the command set and family that
// the version byte stands for, answering identification with the given bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

// Raw status bits of the sheet sensors. Command set 1 sets bits 4 to 8 while they see a sheet;
// command set 2 clears bit 0 (first sensor) and bit 1 (second) while they see one.
inline constexpr uint32_t kSet1SheetBits = 0x1F0;
inline constexpr uint32_t kSet2NoSheetBits = 0x3;

// Version bytes of the second command set's families (PTW5, A6, LV800, LV800N).
bool IsCommandSet2Version(uint8_t major);

// Command set 1 (RK220 family, colour model or RK350 family) or command set 2 by the byte; a byte
// of no supported model gets the RK220 family's firmware. Models with a scanning firmware of
// their own:
//   RK220 versions    sim/scan/rk220_scanner.h
//   RK220G versions   sim/scan/rk220g_scanner.h
//   RK350 family      sim/scan/rk350_scanner.h
//   RK220K            sim/firmware/rk220k_firmware.h
//   PTW5              sim/firmware/ptw5_firmware.h
//   A6                sim/firmware/a6_firmware.h
//   LV800             sim/firmware/lv800_firmware.h
//   LV800N            sim/firmware/lv800n_firmware.h
// Command set 2 starts with no sheet at its sensors.
std::shared_ptr<CommandSetFirmware> FirmwareForVersion(uint8_t major, uint8_t minor = 0);

// The firmware answers request 0x53 only in its 1-byte form; the 4-byte form stalls.
void AnswerVersionOnlyInShortForm(CommandSetFirmware& firmware);

}  // namespace tolmarix::sim
