// The RK220's open sequence, the entry of the open table for model code 2.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_open.h"
#include "drivers/rk220/rk220_resolution_table.h"
#include "drivers/rk220/rk220_single_requests.h"

namespace tolmarix::rk220 {

// The scanner is on while the settings go out and off again at the end, so the application
// switches it on before it scans. A device that stops answering shows itself only later.
int RK220_VQ_DeviceOpen() {
    RK220_SetScannerOn();
    RK220_CheckDevice();
    OpenSettings(Rk220ResolutionRow, g_rk220);
    RK220_ScannerOff();
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
