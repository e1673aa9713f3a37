/*
 * Turns a version byte pair into a ready firmware object. The family classes are asked in turn and
 * the first that serves the version is built with it; if none does, a plain command set 1 or 2
 * firmware is built and its identification bytes are filled in afterwards. A separate helper
 * narrows request 0x53 on a firmware that already exists.
 */
#include "sim/firmware/firmware_by_version.h"

#include "sim/firmware/command_set1_firmware.h"
#include "sim/firmware/command_set2_firmware.h"
#include "sim/lv800/lv800_scanner.h"
#include "sim/lv800/lv800n_scanner.h"
#include "sim/ptw5/a6_scanner.h"
#include "sim/ptw5/ptw5_scanner.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "sim/rk350/rk350_scanner.h"

namespace tolmarix::sim {

bool IsCommandSet2Version(uint8_t major) {
    return (major >= 0xB2 && major <= 0xB7) || major == 0xBA || major == 0xBB ||
           (major >= 0xD0 && major <= 0xD7);
}

std::shared_ptr<CommandSetFirmware> FirmwareForVersion(uint8_t major, uint8_t minor) {
    // The order matters wherever two families would accept the same version, since the first match
    // returns.
    if (Rk220Scanner::Serves(major, minor)) return std::make_shared<Rk220Scanner>(major, minor);
    if (Lv800Scanner::Serves(major)) return std::make_shared<Lv800Scanner>(major, minor);
    if (Lv800nScanner::Serves(major)) return std::make_shared<Lv800nScanner>(major, minor);
    if (Ptw5Scanner::Serves(major)) return std::make_shared<Ptw5Scanner>(major, minor);
    if (A6Scanner::Serves(major)) return std::make_shared<A6Scanner>(major, minor);
    if (Rk220gScanner::Serves(major, minor)) return std::make_shared<Rk220gScanner>(minor);
    if (Rk350Scanner::Serves(major)) return std::make_shared<Rk350Scanner>(major, minor);
    if (Rk220kScanner::Serves(major)) return std::make_shared<Rk220kScanner>(major, minor);
    std::shared_ptr<CommandSetFirmware> firmware;
    if (IsCommandSet2Version(major)) {
        firmware = std::make_shared<CommandSet2Firmware>();
        // A status of 0 would read as paper present in this command set, where set bits mean no
        // sheet.
        firmware->state.status = kSet2NoSheetBits;
    } else {
        firmware = std::make_shared<CommandSet1Firmware>();
    }
    firmware->state.firmware_major = major;
    firmware->state.firmware_minor = minor;
    return firmware;
}

void AnswerVersionOnlyInShortForm(CommandSetFirmware& firmware) {
    FirmwareState& state = firmware.state;
    firmware.on_in(0x53, [&state](const Request& r, std::span<uint8_t> reply, uint32_t& moved) {
        // A refused request returns before `reply` or `moved` is touched. The major byte is read
        // from the state at each request, so later changes to it show up in the answer.
        if (r.length != 1 || reply.empty()) return false;
        reply[0] = state.firmware_major;
        moved = 1;
        return true;
    });
}

}  // namespace tolmarix::sim
