// The LV800N's own settings over the LV800 family's operations: the speed settings by motor
// speed index, its motor speed and direction, the ADC groups and the LED, the failures that it
// reports as 99, and its entries for them.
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

// The LV800N's settings entries that no export calls. Those that name a text need the scanner
// on: while it is off they answer 6, after "<text> : make sure that feeder eanbled.\n" while
// the log switch is on.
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
// "VQ_LedStatus": the LED test, on (16) for a non-zero value and off (0) for 0; the test mark
// follows on success. 0, or 99.
int LV800N_VQ_LedStatus(uint32_t value);
// "VQ_DefaultSetting": the factory settings loaded and stored (0x75, 0x71). 0, or 99.
int LV800N_VQ_DefaultSetting();

}  // namespace tolmarix::lv800n
