/*
 * Opens the device by running the family's open sequence with this driver's variant and state, and
 * forwards the small link, version and status operations to their RK350 counterparts. Most
 * forwards pass no state, so they act on the device link alone as far as this driver is concerned.
 * The open and the log switch are the ones that receive g_rk370xe.
 */
#include "drivers/rk370xe/rk370xe_open.h"

#include "drivers/rk350/rk350_open.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_version_probe.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

using namespace rk350;

// The family's open on the RK370XE's state: its resolution row, motor speed 6 and the head move
// speeds 2 and 3; the scanner is left switched off.
int RK370XE_VQ_DeviceOpen() {
    OpenSequence(kRk370xeVariant, g_rk370xe);
    // The answer is constant: nothing that happens inside OpenSequence reaches the caller through
    // this status.
    return TOLMARIX_OK;
}

int RK370XE_SetScannerOn() { return RK350_SetScannerOn(); }
int RK370XE_ScannerOff() { return RK350_ScannerOff(); }
int RK370XE_DeviceClose() { return RK350_DeviceClose(); }
int RK370XE_CheckDevice() { return RK350_CheckDevice(); }
int RK370XE_ReadFirmwareVersion(uint8_t* byte) { return RK350_ReadFirmwareVersion(byte); }
int RK370XE_ReadFirmwareSubVersion(uint8_t* byte) { return RK350_ReadFirmwareSubVersion(byte); }
int RK370XE_ReadVersionBlock(uint8_t* byte) { return RK350_ReadVersionBlock(byte); }
int RK370XE_ReadUsbSpeed(uint8_t* byte) { return RK350_ReadUsbSpeed(byte); }
int RK370XE_Command116(uint32_t value) { return RK350_Command116(value); }
int RK370XE_Command112() { return RK350_Command112(); }
int RK370XE_Command117() { return RK350_Command117(); }
int RK370XE_PollStatus() { return RK350_PollStatus(); }
// The state is passed so that the switch acts on this driver's g_rk370xe.
void RK370XE_LogOn() { RK350_LogOn(g_rk370xe); }
void RK370XE_LogOff() { RK350_LogOff(g_rk370xe); }

}  // namespace tolmarix::rk370xe
