/*
 * Holds the RK220's single state object and sorts firmware into classes by version byte first,
 * then by the parity of the version word.
 */
#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

Rk220State g_rk220;
// An alias, not a copy: a reset by assignment to g_rk220 shows through it too.
uint8_t& g_rk220_fw_version = g_rk220.fw_version;

void ResetDriverState() { g_rk220 = Rk220State{}; }

bool IsEarlyFirmware(uint8_t version_byte) {
    // 0x8B is left out on purpose of the class rule, so it is classed by its version word.
    switch (version_byte) {
        case 0x88:
        case 0x89:
        case 0x8A:
        case 0x8C: return true;
        default: return false;
    }
}

FirmwareClass FirmwareClassOf(const Rk220State& s) {
    if (IsEarlyFirmware(s.fw_version)) return FirmwareClass::Early;
    return (s.version_word & 1) != 0 ? FirmwareClass::OddWord : FirmwareClass::EvenWord;
}

}  // namespace tolmarix::rk220
