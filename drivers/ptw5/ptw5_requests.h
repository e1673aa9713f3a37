// The PTW5 driver's single-request wrappers: each sends one command-set-2 request and answers 0
// when it went through and 4 when it failed, unless its line says otherwise.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

int PTW5_KM_HDelay(uint32_t value, Ptw5State& s = g_ptw5);  // 0xBD; kept on success
int PTW5_KM_RDelay(uint32_t value);                          // 0xBE
int PTW5_KM_BDelay(uint32_t value);                          // 0xC0
int PTW5_KM_SetDPI(uint32_t value);    // 0xB6: 1 on success, 0 on failure
int PTW5_KM_SetModel(uint32_t value);  // 0x74: 1 on success, 0 on failure
int PTW5_KM_SetMargine(uint32_t a, uint32_t b);  // 0xB5
int PTW5_CheckDevice();                          // OUT 0xC3
int PTW5_LoadDefaults();                         // OUT 0x70
int PTW5_ReadFirmwareMajor(uint8_t& major);      // IN 0x53, 1 byte, on success
int PTW5_ReadFirmwareMinor(uint8_t& minor);      // IN 0x50, 1 byte, on success
// No export reaches these five.
int PTW5_KM_TDelay(uint32_t value);               // 0xBF
int PTW5_ReadFirmwareMajor2(uint8_t& major);      // IN 0x53 through the other copy, on success
int PTW5_ReadUsbSpeed(uint8_t& speed);            // IN 0x54, 1 byte, on success
int PTW5_ProbeStatus();                           // IN 0x51, the word dropped
// The scanner off (ScannerOff), then the link closed; 0. The public interface closes by itself.
int PTW5_DeviceClose();

// The parameter block read, then request 0x65 with this motor speed and the block's direction
// and LED; no store request follows. On success the state's motor speed becomes the value.
int PTW5_SetMotorSpeed(uint16_t speed, Ptw5State& s = g_ptw5);

// Request 0xC5; on success the state's use-option pair.
int PTW5_SetUseOption(int32_t a, int32_t b, Ptw5State& s = g_ptw5);
// Request 0xD2 with the index: eight big-endian values into `table` on success.
int PTW5_ReadSensitivity(uint32_t index, std::array<uint32_t, 8>& table);
// Request 0xD0 with the value (its outcome dropped), then 0xD1 with it: the second's result.
int PTW5_SetSensitivityMode(uint8_t value);

// Request 0x5B: the geometry of both stored print images into the state, on success.
int PTW5_ReadPrintImageGeometry(Ptw5State& s = g_ptw5);
// Request 0x96 for image 0 (ROM, bit 15 set) or 1 (RAM).
int PTW5_SetPrintImageGeometry(uint32_t image, uint32_t bytes_per_line, uint32_t lines);

// A command result (1 or 0) as a status code (0 or 4).
inline int StatusOf(int command_result) { return command_result == 1 ? 0 : 4; }

}  // namespace tolmarix::ptw5
