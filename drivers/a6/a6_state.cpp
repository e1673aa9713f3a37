/*
 * Holds the driver's one state object and sorts firmware words into the version groups that choose
 * the hold's delays and margins. The lookup goes through a table of inclusive ranges.
 */
#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {
namespace {

constexpr uint8_t kA = 0, kB = 1, kC = 2, kD = 3;

// First match wins: the single words of A and B before the ranges of C.
constexpr ptw5::VersionGroup kGroups[] = {
    {0xD000, 0xD001, kA}, {0xD101, 0xD103, kA}, {0xD601, 0xD601, kA}, {0xD701, 0xD701, kA},
    {0xD104, 0xD104, kB}, {0xD602, 0xD602, kB}, {0xD702, 0xD702, kB}, {0xD706, 0xD706, kB},
    {0xD002, 0xD003, kC}, {0xD105, 0xD106, kC}, {0xD108, 0xD1FF, kC}, {0xD603, 0xD603, kC},
    {0xD703, 0xD703, kC}, {0xD705, 0xD705, kC}, {0xD707, 0xFFFF, kC},
};
// kD is the answer for words that no range holds, such as 0xD107 or 0xD704.
constexpr ptw5::FirmwareClassTable kVersionGroups{kGroups, kD, 0, {}};

constexpr uint16_t kVersionedFrom = 0xD000;

}  // namespace

A6State g_a6;

// Assigning a fresh object resets every member at once, while references to g_a6 stay valid.
void ResetDriverState() { g_a6 = A6State{}; }

VersionGroup VersionGroupOf(uint16_t word) {
    // The cast needs kA to kD to match the numeric values of VersionGroup's enumerators.
    return static_cast<VersionGroup>(ptw5::ClassOfWord(word, kVersionGroups));
}

bool HasVersionWord(const ptw5::Ptw5State& s) { return s.firmware_word >= kVersionedFrom; }

}  // namespace tolmarix::a6
