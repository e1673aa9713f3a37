// The PTW5's status word as the driver reports it, from the device word of request 0x51.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

// The reported word, from 0: bit 4 when device bit 0 is clear (a sheet at the first sensor),
// bit 0 when device bit 1 is clear; on class-3 subclass-3 firmware also bits 28 to 30 when the
// device's are clear and bit 9 when device bit 31 is set.
uint32_t ReportedStatus(uint32_t device_word, const Ptw5State& s);

// Request 0x51 and the mapping; 4 when the read fails (`word` not written).
int GetStatus(const Ptw5State& s, uint32_t& word);

// Request 0x51: `word` 0 when device bit 0 is set, else 0x10; 4 when the read fails.
int ReadPaperPresent(uint32_t& word);

}  // namespace tolmarix::ptw5
