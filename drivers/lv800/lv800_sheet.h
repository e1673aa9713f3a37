// The LV800 family's status word, sheet handling, the use-hold setting and the serial number.
// Status 0 on success and the variant's failure status (4) when a request failed.
#pragma once

#include <cstdint>
#include <span>

#include "device/param_records.h"
#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// The device's status word as reported: bit 4 a sheet at the first sensor (device bit 0
// clear), bit 0 device bit 1 clear, bit 12 as the device's, bit 31 a stored print image.
uint32_t ReportedStatus(uint32_t device_word, const Lv800State& s);
int LV800_ReadStatusWord(uint32_t& status, Lv800State& s);
// Device bit 0 clear (a sheet): paper |= 0x10, the caller's other bits kept; set: paper := 0.
int LV800_ReadPaperPresent(uint32_t& paper, Lv800State& s);
// The first sensor's paper test (LV800_ReadPaperPresent) after the scanner-on test.
int LV800_IsPaper(uint32_t& paper, Lv800State& s);

// RDelay before a sheet goes out: the speed's base × the variant's factor for the code (the
// LV800: 1.0, 1.5 for code 1), in single precision, cut toward zero.
uint32_t EjectDelay(uint8_t code, const Lv800State& s);
int LV800_SetEjectDelay(uint8_t code, Lv800State& s);

// 0: hold off, HDelay 0. Otherwise hold on first, then the table's HDelay for the firmware
// word and speed index; 99 with nothing sent where the tables have no value.
int LV800_SetUseHold(uint32_t value, Lv800State& s);
// 1 when the connection state's use-hold flag is set, else 0; 0.
int LV800_GetUseHold(uint32_t& hold);

int LV800_ReadSerial(std::span<uint8_t, kSerialNumberBytes> buffer, Lv800State& s);
// Chunks 0xB7 to 0xBC, stopping at the first that fails.
int LV800_WriteSerial(std::span<const uint8_t, kSerialNumberBytes> buffer, Lv800State& s);

// What the family's entries do, given the name that a refusal prints: they need the scanner
// on (6, after the name's line while the log switch is on).
int GetStatusStep(uint32_t& status, const char* name, Lv800State& s);
int SetSerialStep(const uint8_t* buffer, const char* name, Lv800State& s);
// The motor started (its answer not looked at), `seconds` of pause, the motor stopped, which
// answers.
int MotorGoStep(uint32_t seconds, const char* name, Lv800State& s);

// The LV800's entries that no export calls. Each answers 6 with nothing sent while the scanner
// is off, after "<name> : make sure that feeder eanbled.\n" while the log switch is on, the
// name its own.
// The eject delay of code 1, the device's motor direction, then the sheet forward (direction
// not 0) or backward; the first failure answers.
int LV800_VQ_PaperOut();
int LV800_VQ_MotorGo(uint32_t seconds);  // MotorGoStep
int LV800_VQ_MotorStart();
int LV800_VQ_MotorStop();
int LV800_VQ_Getg_UseHold_(uint32_t* hold);
// Without a scanner-on test of their own: LV800_VQ_Reject(0), and it for a value other than 0,
// else LV800_VQ_PaperOut.
int LV800_RejectPaper();
int LV800_PaperOutOrReject(uint32_t value);

}  // namespace tolmarix::lv800
