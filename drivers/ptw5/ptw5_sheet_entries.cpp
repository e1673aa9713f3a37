// The PTW5 driver's entries for sheet handling.
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_sheet.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_Eject() { return EjectSheet(0); }
int PTW5_VQ_Reject() { return EjectSheet(1); }
int PTW5_VQ_SetUseHold(uint32_t hold) { return SetUseHold(g_ptw5, hold); }
int PTW5_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed) {
    return ScanPaperEject(g_ptw5, first, direction, speed);
}

}  // namespace tolmarix::ptw5
