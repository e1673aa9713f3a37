// The LV800N's status word, sheet handling, its own hold flag and the serial number, over the
// LV800 family's operations, and its entries for them.
#pragma once

#include <cstdint>

#include "drivers/lv800n/lv800n_state.h"

namespace tolmarix::lv800n {

// The hold flag and its delay: HDelay 5 for on, 0 for off, on every firmware word. 0, or 99
// when the delay request fails (the flag keeps its new value).
int LV800N_SetUseHold(uint32_t value, Lv800nState& s);

// The sheet out forward after the eject delay at code 0: 99 while the motor runs or when the
// delay fails; else the eject request's status.
int LV800N_VQ_Eject(Lv800nState& s);
// The sheet out backward at the reverse speed index, after the eject delay (code 2 at speed
// index 1 or 2, 1 at 3, else 0; not looked at); the speed index is put back after it. 99 while
// the motor runs; else the reject request's status.
int LV800N_VQ_Reject(Lv800nState& s);

// The status word's sheet bit into `paper` (as the LV800's): 1 when the status was read, 99
// when it was not. The entry needs the scanner on (6).
int LV800N_ReadPaperPresent(uint32_t& paper, Lv800nState& s);
int LV800N_VQ_IsPaper(uint32_t& paper, Lv800nState& s);

// The LV800N's sheet entries that no export calls. Those that name a text need the scanner on:
// while it is off they answer 6, after "<text> : make sure that feeder eanbled.\n" while the
// log switch is on. The setter of the reverse speed and the reject wrappers make no test.
// "VQ_MotorGo": the motor started (not looked at), `seconds` s, then stopped: the stop's status.
int LV800N_VQ_MotorGo(uint32_t seconds);
int LV800N_VQ_MotorStart();  // "VQ_MotorStart"
int LV800N_VQ_MotorStop();   // "VQ_MotorStop"
// "VQ_Getg_UseHold_": the driver's hold flag.
int LV800N_VQ_Getg_UseHold_(uint32_t* hold);
// "VQ_PaperOut": the eject delay at code 1 (99 when it fails), then the sheet out forward.
int LV800N_VQ_PaperOut();
// The reject without argument, and either it (`reject` non-zero) or the paper out.
int LV800N_RejectPaper();
int LV800N_PaperOutOrReject(uint32_t reject);
int LV800N_SetReverseSpeed(uint32_t speed);  // the reverse pass's and the reject's speed; 0

}  // namespace tolmarix::lv800n
