// The RK220G's entries for the status report, the infrared sensors, the LED and the sheet: the
// RK220 family's, which keep no driver state.
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220g/rk220g_entries.h"

namespace tolmarix::rk220g {

int RK220G_VQ_GetStatus(uint32_t* status) { return rk220::ReadStatusReport(status); }
int RK220G_VQ_GetIRSensorStatus(uint32_t* sensors) { return rk220::ReadIrSensors(sensors); }
int RK220G_VQ_LEDOn() { return rk220::SwitchLed(true); }
int RK220G_VQ_LEDOff() { return rk220::SwitchLed(false); }
int RK220G_VQ_Eject(uint32_t value) { return rk220::SheetRequest(rk220::kEjectSheet, value); }
int RK220G_VQ_Reject(uint32_t value) { return rk220::SheetRequest(rk220::kRejectSheet, value); }

}  // namespace tolmarix::rk220g
