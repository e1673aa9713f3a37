#include "drivers/ptw5/ptw5_status.h"

#include "device/command_set2.h"

namespace tolmarix::ptw5 {

uint32_t ReportedStatus(uint32_t device, const Ptw5State& s) {
    uint32_t word = 0;
    if ((device & 1) == 0) word |= 0x10;
    if ((device & 2) == 0) word |= 0x1;
    // The extra bits are this firmware's alone: a class-2 scanner opened after one keeps the
    // subclass, not the bits.
    if (s.firmware_class == 3 && s.firmware_subclass == 3) {
        word |= ~device & 0x70000000u;
        if (device & 0x80000000u) word |= 0x200;
    }
    return word;
}

int GetStatus(const Ptw5State& s, uint32_t& word) {
    uint32_t device = 0;
    if (Cmd2_ReadStatus(device) != 1) return 4;
    word = ReportedStatus(device, s);
    return 0;
}

int ReadPaperPresent(uint32_t& word) {
    uint32_t device = 0;
    if (Cmd2_ReadStatus(device) != 1) return 4;
    // Cleared first: the caller's other bits are not the device's.
    word = (device & 1) ? 0 : 0x10;
    return 0;
}

}  // namespace tolmarix::ptw5
