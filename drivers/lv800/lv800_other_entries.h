// The LV800 driver's entry operations that no exported function calls, over the driver's own
// state. Each "needing the scanner on" answers 6 with nothing sent while it is off, after its
// line "<name> : make sure that feeder eanbled.\n" while the log switch is on; the name is the
// entry's own unless its comment gives another. The others pass straight through.
#pragma once

#include <cstdint>

namespace tolmarix::lv800 {

// Need the scanner on.
// The eject delay of code 1, the device's motor direction, then the sheet forward (direction
// not 0) or backward; the first failure answers.
int LV800_VQ_PaperOut();
int LV800_VQ_GetLedBright(uint8_t* level);  // the block's Led_bright
int LV800_VQ_LedStatus(uint8_t value);      // request 0x83 with the value
int LV800_VQ_DefaultSetting();              // the factory setting (0x75, then 0x71)
// One field of the ADC configuration or of group 0 written with the others as cached.
int LV800_VQ_SetAdcSpeed(uint8_t speed);
int LV800_VQ_SetGain(uint8_t gain);
int LV800_VQ_SetOffset(uint8_t offset);
int LV800_VQ_SetThreshold(uint8_t threshold);  // both thresholds
// One field of the block read: ADC speed (with "LV800_VQ_GetAdcSpeed : succeeded\n" while the
// log switch is on), gain and offset of group 0, threshold 0. The caller's value is written on
// success only.
int LV800_VQ_GetAdcSpeed(uint32_t* speed);
int LV800_VQ_GetGain(uint8_t* gain);
int LV800_VQ_GetOffset(uint8_t* offset);
int LV800_VQ_GetThreshold(uint8_t* threshold);
int LV800_VQ_GetUSBSpeed(uint8_t* speed);      // IN 0x54
int LV800_VQ_SetMotorSpeed(uint16_t speed);    // the motor speed index
int LV800_VQ_GetMotorSpeed(uint32_t* speed);   // the cached index; refuses as LV800_VQ_SetMotorSpeed
// The motor started (its answer not looked at), `seconds` of pause, the motor stopped, which
// answers.
int LV800_VQ_MotorGo(uint32_t seconds);
int LV800_VQ_MotorStart();
int LV800_VQ_MotorStop();
int LV800_VQ_Reset();
int LV800_VQ_Getg_UseHold_(uint32_t* hold);

// Pass straight through.
int LV800_SetHVTimeEntry(uint32_t a, uint32_t b);  // LV800_SetHVTime
int LV800_VQ_GetImageDPI(int* dpi);                 // the connection state's image resolution; 0
void LV800_SetSelectParam(uint8_t param);           // the scans' start parameter
int LV800_RejectPaper();                            // LV800_VQ_Reject(0)
// LV800_RejectPaper for a value other than 0, else LV800_VQ_PaperOut.
int LV800_PaperOutOrReject(uint32_t value);

}  // namespace tolmarix::lv800
