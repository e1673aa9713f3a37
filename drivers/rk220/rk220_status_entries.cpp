// The RK220's entries for the status report, the infrared sensors, the LED and the sheet.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_status.h"

namespace tolmarix::rk220 {

int RK220_VQ_GetStatus(uint32_t* status) { return ReadStatusReport(status); }
int RK220_VQ_GetIRSensorStatus(uint32_t* sensors) { return ReadIrSensors(sensors); }
int RK220_VQ_LEDOn() { return SwitchLed(true); }
int RK220_VQ_LEDOff() { return SwitchLed(false); }
int RK220_VQ_Eject(uint32_t value) { return SheetRequest(kEjectSheet, value); }
int RK220_VQ_Reject(uint32_t value) { return SheetRequest(kRejectSheet, value); }

}  // namespace tolmarix::rk220
