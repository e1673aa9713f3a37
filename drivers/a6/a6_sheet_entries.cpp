// The A6 driver's entries for sheet handling.
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_hold.h"
#include "drivers/a6/a6_sheet.h"
#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

// The value is cut to its low 8 bits, so 256 arrives as 0; the reject below does the same.
int A6_VQ_Eject(uint32_t value) { return ptw5::EjectSheet(0, static_cast<uint8_t>(value)); }
int A6_VQ_Reject(uint32_t value) { return ptw5::EjectSheet(1, static_cast<uint8_t>(value)); }
// Here all 32 bits count, so 256 still switches the hold on.
int A6_VQ_SetUseHold(uint32_t hold) { return SetHoldByGroup(g_a6.family, hold); }
// The A6's release delays come in through A6PaperEject(), not through the arguments.
int A6_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed) {
    return ptw5::ScanPaperEject(g_a6.family, first, direction, speed, A6PaperEject());
}

}  // namespace tolmarix::a6
