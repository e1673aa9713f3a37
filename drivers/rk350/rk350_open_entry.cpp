// The RK350's open sequence, the entry of the open table for model code 1.
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_open.h"

namespace tolmarix::rk350 {

// The scanner is left switched off: the application switches it on before it scans. A device
// that stops answering half-way shows itself only later.
int RK350_VQ_DeviceOpen() {
    OpenSequence(kRk350Variant, g_rk350);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
