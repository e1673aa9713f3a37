#include "drivers/rk220/rk220_status.h"

#include "api/export_support.h"
#include "device/command_set1.h"

namespace tolmarix::rk220 {

namespace {
int ReadStatusBits(uint32_t mask, uint32_t* out) {
    uint32_t word = 0;
    if (Cmd1_ReadStatus(word) != 1) return TOLMARIX_DEVICE_ERROR;
    *out = word & mask;
    return TOLMARIX_OK;
}
}  // namespace

int RK220_ReadPaperSensors(uint32_t* sensors) { return ReadStatusBits(kPaperSensorBits, sensors); }

int RK220_ReadSensorBits(uint32_t* sensors) {
    return ReadStatusBits(kPaperSensorBits | kSensorBits15to19, sensors);
}

int RK220_KM_IsDevice() {
    uint32_t word = 0;
    return FromCommand(Cmd1_ReadStatus(word));
}

int RK220_SetLed(uint8_t state) { return FromCommand(Cmd1_SetLed(state)); }

}  // namespace tolmarix::rk220
