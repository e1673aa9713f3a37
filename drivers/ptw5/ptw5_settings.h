// The PTW5 family's device settings over a driver's state: pixel format, line number, motor
// direction, LED, the ADC groups with their caches, the serial number, and switching the scanner
// on and off; the PTW5's settings entries sit beside them.
//
// A single field of the parameter block is changed by reading the whole block and writing back
// request 0x65 with that field replaced. ADC group and LED writes are followed by request 0x71
// (the device stores its settings); motor writes are not. A cache changes only when every request
// of its operation went through. Each answers 0, or 4 when a request failed.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

inline constexpr uint8_t kPtw5LedOn = 16;  // wValue of request 0x83 that switches the LED on

// Bits 1 → code 2, 4 → code 1, anything else → code 0 (request 0x63).
int SetPixelDataSize(Ptw5State& s, int32_t bits);
// Request 0x56: the cache takes the code; `bits` becomes 8, 4 or 1 for codes 0, 1, 2 and is left
// as it was for another code.
int GetPixelDataSize(Ptw5State& s, int32_t& bits);
int SetLineNumber(Ptw5State& s, uint32_t lines);  // request 0x62; the state keeps the low 16 bits
int GetLineNumber(uint32_t& lines);               // request 0x55; the state is not changed
int SetMotorDir(Ptw5State& s, uint32_t direction);
int GetMotorDir(uint32_t& direction);
int SetLedBright(Ptw5State& s, uint8_t level);
int SetLed(uint8_t value);  // request 0x83 with the value as given (the LED on value, or 0)

// Side 0 (request 0x60) or 1 (request 0x61), then 0x71.
int SetAdcParam(Ptw5State& s, int side, uint8_t gain, uint8_t offset, uint8_t bright,
                uint8_t contrast);
int GetAdcParam(Ptw5State& s, int side, uint8_t& gain, uint8_t& offset, uint8_t& bright,
                uint8_t& contrast);
int SetAdcConfig(Ptw5State& s, uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                 uint8_t threshold1);
int GetAdcConfig(Ptw5State& s, uint8_t& rlevel, uint8_t& speed, uint8_t& threshold0,
                 uint8_t& threshold1);

// No export reaches the following four.
// The block read; `level` and the LED cache take Led_bright on success; 0 or 4.
int PTW5_GetLedBright(Ptw5State& s, uint8_t& level);
// The LED on (request 0x83 with the on value) for a value other than 0, else off; 0 or 4.
int PTW5_SetLed(uint32_t on);
// Request 0x73 / IN 0xA0: the scan width kept (and given to the caller) on success. They answer
// 1 on success and 0 on failure.
int PTW5_SetScanWidth(Ptw5State& s, uint32_t width);
int PTW5_GetScanWidth(Ptw5State& s, uint32_t& width);

// The connection state's scanner-on flag set; 0.
int ScannerOn();
// LED off and motor stop (outcomes not looked at), then the scanner-on flag cleared; 0.
int ScannerOff();

// Request 0x45: the 24 bytes of the serial number straight into the buffer; 0 or 4.
int ReadSerial(uint8_t* buffer);
// Requests 0xB7 to 0xBC in order, stopping at the first that fails (4); 0.
int WriteSerial(const uint8_t* buffer);

}  // namespace tolmarix::ptw5
