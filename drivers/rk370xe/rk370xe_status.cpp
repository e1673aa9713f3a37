// The RK370XE's status report, the sheet and the serial number.
#include "drivers/rk370xe/rk370xe_status.h"

#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_status.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

using namespace rk350;

// The variant decides which status bits are reported for this model.
int RK370XE_VQ_GetStatus(uint32_t* word) { return GetStatus(word, kRk370xeVariant, g_rk370xe); }
// Eject and reject share one family operation and differ only in the first argument; the variant
// adds that the motor speed is not put back afterwards.
int RK370XE_VQ_Eject(uint32_t arg) { return EjectSheet(kEject, arg, kRk370xeVariant, g_rk370xe); }
int RK370XE_VQ_Reject(uint32_t arg) { return EjectSheet(kReject, arg, kRk370xeVariant, g_rk370xe); }
int RK370XE_VQ_GetSerial(uint8_t* buffer) { return RK350_GetSerial(buffer); }
int RK370XE_VQ_SetSerial(uint8_t* buffer) { return RK350_SetSerial(buffer); }

int RK370XE_ReadPaperSensors(uint32_t* sensors) { return RK350_ReadPaperSensors(sensors); }
int RK370XE_Command190(uint32_t value) { return RK350_Command190(value); }
// Only mode 1 is passed on as 1. Every other value, 2 included, becomes 0 and gives the base speed
// value.
int RK370XE_SetEjectSpeedValue(uint8_t mode) {
    return RK350_SetEjectSpeedValue(mode == 1 ? 1 : 0, g_rk370xe);
}
// Takes no direction from the caller; the variant and g_rk370xe are all it is given.
int RK370XE_EjectByMotorDir() { return RK350_EjectByMotorDir(kRk370xeVariant, g_rk370xe); }
int RK370XE_Reset() { return RK350_Reset(); }
int RK370XE_GetUseHold(uint32_t* hold) { return RK350_GetUseHold(hold); }

}  // namespace tolmarix::rk370xe
