/*
 * Answers the status, sensor, LED and sheet calls through the RK220 family's stateless operations,
 * and reads the scan position sensor straight from the status word.
 */
#include "drivers/rk220g/rk220g_status.h"

#include "device/command_set1.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220g/rk220g_entries.h"

namespace tolmarix::rk220g {
namespace {

constexpr uint32_t kScanPositionBit = 0x8;

}  // namespace

int RK220G_ReadScanPositionSensor(int* flag) {
    uint32_t word = 0;
    // Returns before the flag is written, so a caller must check the answer before using it. A
    // word of 0x0A gives 1, 0x07 gives 0.
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *flag = (word & kScanPositionBit) != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK220G_VQ_GetStatus(uint32_t* status) { return rk220::ReadStatusReport(status); }
int RK220G_VQ_GetIRSensorStatus(uint32_t* sensors) { return rk220::ReadIrSensors(sensors); }
int RK220G_VQ_LEDOn() { return rk220::SwitchLed(true); }
int RK220G_VQ_LEDOff() { return rk220::SwitchLed(false); }
int RK220G_VQ_Eject(uint32_t value) { return rk220::SheetRequest(rk220::kEjectSheet, value); }
int RK220G_VQ_Reject(uint32_t value) { return rk220::SheetRequest(rk220::kRejectSheet, value); }

}  // namespace tolmarix::rk220g
