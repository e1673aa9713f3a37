// The LV800N driver's entry operations that no export calls. Those that name a text need the
// scanner on: while it is off they answer 6, after "<text> : make sure that feeder eanbled.\n"
// while the log switch is on. The setters of the select parameter and the reverse speed and the
// reject wrappers make no test.
#pragma once

#include <cstdint>

namespace tolmarix::lv800n {

int LV800N_VQ_GetLedBright(uint8_t* level);       // "VQ_GetLedBright": the block's LED byte
int LV800N_VQ_GetMotorSpeed(uint32_t* speed);     // "VQ_GetMotorSpeed": the cached index; 0
int LV800N_VQ_GetUSBSpeed(uint8_t* speed);        // "VQ_GetSpeed": IN 0x54

// "VQ_SetGain", "VQ_SetOffset": group 0 with the one value and the cached others (0x60, 0x71).
int LV800N_VQ_SetGain(uint8_t gain);
int LV800N_VQ_SetOffset(uint8_t offset);
// "VQ_SetThreshold": the configuration with `threshold` for both thresholds (0x64, 0x71).
int LV800N_VQ_SetThreshold(uint8_t threshold);
// "VQ_SetAdcSpeed": only speed 0, sent with the cached rlevel and thresholds; any other: 99,
// nothing sent.
int LV800N_VQ_SetAdcSpeed(uint32_t speed);
// "VQ_GetAdcSpeed", "VQ_GetGain", "VQ_GetOffset", "VQ_GetThreshold": the configuration's
// speed, group 0's gain or offset, the configuration's threshold 0, each read from the device;
// on success "<text> : succeeded\n" while the log switch is on. A failed read answers 4 (the
// offset 99).
int LV800N_VQ_GetAdcSpeed(uint32_t* speed);
int LV800N_VQ_GetGain(uint8_t* gain);
int LV800N_VQ_GetOffset(uint8_t* offset);
int LV800N_VQ_GetThreshold(uint8_t* threshold);

// "VQ_MotorGo": the motor started (not looked at), `seconds` s, then stopped: the stop's status.
int LV800N_VQ_MotorGo(uint32_t seconds);
int LV800N_VQ_MotorStart();  // "VQ_MotorStart"
int LV800N_VQ_MotorStop();   // "VQ_MotorStop"
// "VQ_Reset": 0x8D (99 when it fails, nothing more), the scanner off and the link closed; 0.
int LV800N_VQ_Reset();
// "VQ_LedStatus": the LED test, on (16) for a non-zero value and off (0) for 0; the test mark
// follows on success. 0, or 99.
int LV800N_VQ_LedStatus(uint32_t value);
// "VQ_DefaultSetting": the factory settings loaded and stored (0x75, 0x71). 0, or 99.
int LV800N_VQ_DefaultSetting();
// "VQ_Getg_UseHold_": the driver's hold flag.
int LV800N_VQ_Getg_UseHold_(uint32_t* hold);

// "VQ_PaperOut": the eject delay at code 1 (99 when it fails), then the sheet out forward.
int LV800N_VQ_PaperOut();
// The reject without argument, and either it (`reject` non-zero) or the paper out.
int LV800N_RejectPaper();
int LV800N_PaperOutOrReject(uint32_t reject);

int LV800N_SetSelectParam(uint8_t value);   // the scans' start parameter; 0
int LV800N_SetReverseSpeed(uint32_t speed);  // the reverse pass's and the reject's speed; 0

}  // namespace tolmarix::lv800n
