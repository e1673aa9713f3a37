// The A6's sheet moves: VQ_ScanPaperEject with its release delays, the paper step of the print
// head, and writing the serial number.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::a6 {

// The family's sheet move, with the release delay for the motor speed before the sheet moves
// (180 before a reject at the speed in force) and the motor speed from before put back.
const ptw5::PaperEjectVariant& A6PaperEject();

// Request 0xC0 with 0 (its outcome dropped); 15 while the motor runs; then request 0x87: 0 or 4.
int A6_PaperStep();

// The six serial chunks in order, stopping at the first that fails (4); after all of them the
// serial number's tail is read again; 0.
int WriteSerialAndTail(const uint8_t* buffer);

}  // namespace tolmarix::a6
