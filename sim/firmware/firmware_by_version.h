// A simulated scanner by its firmware version: the firmware of the command set and family that
// the version byte stands for, answering identification with the given bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/firmware/command_set1_firmware.h"
#include "sim/firmware/command_set2_firmware.h"

namespace tolmarix::sim {

// Version bytes of the second command set's families (PTW5, A6, LV800, LV800N).
bool IsCommandSet2Version(uint8_t major);

// Command set 1 (RK220 family, colour model or RK350 family) or command set 2 by the byte; a byte
// of no supported model gets the RK220 family's firmware. Each model has a class of its own:
//   RK220 versions    sim/rk220/rk220_scanner.h
//   RK220G versions   sim/rk220/rk220g_scanner.h
//   RK220K            sim/rk220k/rk220k_scanner.h
//   RK350 family      sim/rk350/rk350_scanner.h
//   PTW5              sim/ptw5/ptw5_scanner.h
//   A6                sim/ptw5/a6_scanner.h
//   LV800             sim/lv800/lv800_scanner.h
//   LV800N            sim/lv800/lv800n_scanner.h
// Command set 2 starts with no sheet at its sensors.
std::shared_ptr<CommandSetFirmware> FirmwareForVersion(uint8_t major, uint8_t minor = 0);

// The firmware answers request 0x53 only in its 1-byte form; the 4-byte form stalls.
void AnswerVersionOnlyInShortForm(CommandSetFirmware& firmware);

}  // namespace tolmarix::sim
