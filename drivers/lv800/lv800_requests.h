// The LV800 family's thin request operations: each sends one request of command set 2 and
// answers 0 when it went through and the variant's failure status (4 on the LV800) when it
// did not. Those that need the scanner switched on answer 6 without sending anything when it
// is off, after their log line while the log switch is on.
#pragma once

#include <cstdint>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// 6, after "<operation> : make sure that feeder eanbled.\n" when the log switch is on, while
// the scanner is off; 0 while it is on.
int RefuseWhenOff(const Lv800State& s, const char* operation);
// True while the scanner is off, after "<operation> : <prefix>_KM_ScannerOn() Fail Status\n"
// when the log switch is on (the prefix the variant's).
bool RefuseWhenOffFailStatus(const Lv800State& s, const char* operation);
// The variant's status for a command result (1 success).
int StatusOf(const Lv800State& s, int command_result);
// `work`'s answer after the scanner-on test under `operation`, or the refusal.
template <class Work>
int WhenScannerOn(const Lv800State& s, const char* operation, Work work) {
    if (const int refused = RefuseWhenOff(s, operation)) return refused;
    return work();
}

// Need the scanner on.
int LV800_KM_HDelay(uint32_t value, Lv800State& s);                // 0xBD
int LV800_KM_RDelay(uint32_t value, Lv800State& s);                // 0xBE
int LV800_KM_BDelay(uint32_t value, Lv800State& s);                // 0xC0
// 0xB6; where the variant says so the image resolution takes the value whether or not the
// request went through.
int LV800_KM_SetDPI(uint32_t dpi, Lv800State& s);
int LV800_KM_SetModel(uint32_t value, Lv800State& s);              // 0x74
int LV800_KM_SetMargine(uint32_t a, uint32_t b, Lv800State& s);    // 0xB5
// 0xBF; no operation calls it. Its refusal names "<prefix>_KM_TDelay" (the variant's prefix).
int LV800_KM_TDelay(uint32_t value, Lv800State& s);
// IN 0x51, the word not looked at; its refusal line is "<prefix>_KM_IsDevice :
// <prefix>_KM_ScannerOn() Fail Status\n".
int LV800_KM_IsDevice(Lv800State& s);
// The motor requests test the scanner-on flag first where the variant says so.
// 0x82; the motor-running flag is cleared whether or not the request went through.
int LV800_MotorStop(Lv800State& s);
// 0x81, unless the motor-running flag is set already (0, nothing sent); the flag is set before
// the request goes out, or (where the variant has no scanner test) once it went through.
int LV800_MotorStart(Lv800State& s);

// Work with the scanner off.
int LV800_DefaultSetting(Lv800State& s);                           // 0x70
int LV800_CheckDevice(Lv800State& s);                              // 0xC3
int LV800_SetLedState(uint8_t value, Lv800State& s);               // 0x83: 16 on, 0 off
int LV800_ReadFirmwareMajor(uint8_t& major, Lv800State& s);        // IN 0x53
int LV800_ReadFirmwareMinor(uint8_t& minor, Lv800State& s);        // IN 0x50
int LV800_ReadUsbSpeed(uint8_t& speed, Lv800State& s);             // IN 0x54
// IN 0x56; on success the code goes to the state and to the caller.
int LV800_ReadPixelFormat(uint32_t& code, Lv800State& s);
int LV800_EjectRaw(uint32_t value, Lv800State& s);                 // 0x72 (0, low byte)
// No export reaches the following.
// 0x75 (its answer not looked at), then 0x71, which answers.
int LV800_FactorySetting(Lv800State& s);
int LV800_SetReq197(uint32_t a, uint32_t b, Lv800State& s);        // 0xC5 (a, b)
int LV800_SetReq198(uint32_t value, Lv800State& s);                // 0xC6
int LV800_SetLedBrightRaw(uint8_t value, Lv800State& s);           // 0x84, as given
int LV800_Reset(Lv800State& s);                                    // 0x8D
int LV800_RejectRaw(uint32_t value, Lv800State& s);                // 0x72 (1, low byte)

}  // namespace tolmarix::lv800
