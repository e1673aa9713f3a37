// The RK370XE's status and sheet operations that no export reaches, each the RK350 family's
// (drivers/rk350/rk350_status.h) on this driver's state and variant.
#pragma once

#include <cstdint>

namespace tolmarix::rk370xe {

int RK370XE_ReadPaperSensors(uint32_t* sensors);  // the status word's bits 4 to 8
int RK370XE_Command190(uint32_t value);           // 0xBE, the eject speed value
// The base eject speed value for the written motor speed, times 1.5 in mode 1: this model has
// no column of its own for mode 2.
int RK370XE_SetEjectSpeedValue(uint8_t mode);
int RK370XE_EjectByMotorDir();
int RK370XE_Reset();                     // 6 with the scanner off; else request 0x8D
int RK370XE_GetUseHold(uint32_t* hold);  // the use-hold flag as 0 or 1

}  // namespace tolmarix::rk370xe
