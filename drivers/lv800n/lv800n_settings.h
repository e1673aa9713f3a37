// The LV800N's own settings over the LV800 family's operations: the speed settings by motor
// speed index, its hold flag, its motor speed and direction, the sheet out, and the failures
// that it reports as 99.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_state.h"

namespace tolmarix::lv800n {

inline constexpr int kFailure = 99;

// A request's failure (4) as this driver reports most of them: 99; 0 and 6 stay.
int AsDriverFailure(int status);
// Any non-zero status of an inner step: 99.
int AnyFailure(int status);

// 0x74 and 0xB6, failure 99; the resolution request leaves the image resolution alone.
int LV800N_KM_SetModel(uint32_t value, Lv800nState& s);
int LV800N_KM_SetDPI(uint32_t dpi, Lv800nState& s);

// A direction above 1 answers 99 with nothing sent.
int LV800N_SetMotorDirection(uint8_t dir, Lv800nState& s);
// Needs the scanner on (6). The speed write (the index kept on success), then on the
// long-delay words the margins 64 and 224, whose status is the answer.
int LV800N_VQ_SetMotorSpeed(uint32_t speed, Lv800nState& s);

// The hold delay (0xBD) and the LED brightness (0x65, 0x71) of a motor speed index; no result.
struct SpeedSettings {
    uint32_t hold_delay = 0;
    uint8_t led = 0;
};
SpeedSettings SpeedSettingsOf(uint32_t speed, uint32_t fw_word);
void LV800N_ApplySpeedSettings(uint32_t speed, Lv800nState& s);

// The hold flag and its delay: HDelay 5 for on, 0 for off, on every firmware word. 0, or 99
// when the delay request fails (the flag keeps its new value).
int LV800N_SetUseHold(uint32_t value, Lv800nState& s);

// Lines printed while the log switch is on: after a failed ADC group write, "<name> : fail in
// <request> setting.\n" (or "SET_DEFAULT" when the store failed); after a failed read,
// "<name> : failure in getting the option.\n"; after a firmware byte read, "<name> : Failure\n"
// or "<name> : succeeded\n"; after a failed setting request, "<name> : failure in setting
// option\n".
void LogGroupWrite(const char* name, const char* request, lv800::GroupWriteFailure failure,
                   const Lv800nState& s);
void LogFailedRead(const char* name, int status, const Lv800nState& s);
void LogFirmwareRead(const char* name, int status, const Lv800nState& s);
void LogFailedSetting(const char* name, int status, const Lv800nState& s);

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

// Needs the scanner on (6, after "LV800N_KM_GetAdcParam1 : make sure that feeder
// eanbled.\n" while the log switch is on); the block read, group 1 into the caller's values
// and the cache; a failed read prints its line and answers 4.
int LV800N_KM_GetAdcParam1(lv800::AdcGroupBytes& group, Lv800nState& s);

// The scan width (0x73) and its read (IN 0xA0): 0, or 99.
int LV800N_SetScanWidth(uint32_t width, Lv800nState& s);
int LV800N_ReadScanWidth(uint32_t& width, Lv800nState& s);

// A trial ADC group 0: request 0x60 alone, no store and the cache untouched. 6 with the scanner
// off, 0 sent, 99 failed.
int LV800N_VQ_TryAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                           Lv800nState& s);

}  // namespace tolmarix::lv800n
