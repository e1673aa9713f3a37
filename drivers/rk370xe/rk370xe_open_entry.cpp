// The RK370XE's open sequence, the entry of the open table for model code 3.
#include "drivers/rk350/rk350_open.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

// The family's open on the RK370XE's state: its resolution row, motor speed 6 and the head move
// speeds 2 and 3; the scanner is left switched off.
int RK370XE_VQ_DeviceOpen() {
    rk350::OpenSequence(kRk370xeVariant, g_rk370xe);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk370xe
