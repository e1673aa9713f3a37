// The LV800N's request operations where they differ from the LV800 family's (which serve the
// rest on the LV800N's state), and its log switch. No export reaches most of them: the open
// sequence uses the firmware byte reads, the USB speed read and the default setting.
#pragma once

#include <cstdint>

#include "drivers/lv800n/lv800n_state.h"

namespace tolmarix::lv800n {

// The log switch; both answer 0.
int LV800N_EnableLog(Lv800nState& s);
int LV800N_DisableLog(Lv800nState& s);

// 0xC5 (a, b) and 0xC6 (v): 0, or 99.
int LV800N_SetReq197(uint32_t a, uint32_t b, Lv800nState& s);
int LV800N_SetReq198(uint32_t v, Lv800nState& s);

// 0x70, and 0x75 then 0x71 (the status of 0x71): 0, or 4 after "<name> : failure in setting
// option\n" while the log switch is on.
int LV800N_KM_DefaultSetting(Lv800nState& s);
int LV800N_KM_FactorySetting(Lv800nState& s);

// IN 0x53 and IN 0x50: a failed read sets the byte to 0; while the log switch is on each read
// prints "<name> : succeeded\n" or "<name> : Failure\n". 0, or 4.
int LV800N_KM_GetFirmwareMajorVersion(uint8_t& major, Lv800nState& s);
int LV800N_KM_GetFirmwareMinorVersion(uint8_t& minor, Lv800nState& s);

// IN 0x54 into the caller's byte and the driver's USB speed byte. 0, or 4.
int LV800N_ReadUsbSpeed(uint8_t& speed, Lv800nState& s);

// Need the scanner on (6, after "LV800N_KM_TDelay : make sure that feeder eanbled.\n" and
// "LV800N_KM_IsDevice : LV800N_KM_ScannerOn() Fail Status\n" while the log switch is on). 0xBF
// (v), and IN 0x51 whose word is not looked at. 0, or 4.
int LV800N_KM_TDelay(uint32_t value, Lv800nState& s);
int LV800N_KM_IsDevice(Lv800nState& s);
// 0x84 (b): 0, or 4.
int LV800N_SetLedBrightRaw(uint8_t level, Lv800nState& s);

// Without a scanner-on test. Start: nothing sent while the motor-running flag is set; else 0x81,
// the flag set once it went through. Stop: 0x82, the flag cleared whatever the answer. 0, or 4.
int LV800N_MotorStart(Lv800nState& s);
int LV800N_MotorStop(Lv800nState& s);

// The link closed, then "LV800N_KM_DeviceClose : Succeeded\n" while the log switch is on; 0.
int LV800N_KM_DeviceClose(Lv800nState& s);

}  // namespace tolmarix::lv800n
