// The RK220K's open and close (its entries in rk220k_entries.h), and the scanner, motor and lamp
// switches and the device requests they are made of. Each request answers 0 when the command set
// reports success, 4 otherwise, the driver state left as it was on failure (but for the motor
// flags, as each says).
#pragma once

#include <cstdint>

namespace tolmarix::rk220k {

// The motor stopped, the LED off, the scanner-on flag cleared. Always 0.
int RK220K_ScannerOff();
// 6 while the scanner is off, nothing sent; else request 0x82, and the motor flag is cleared
// whatever the answer.
int RK220K_MotorStop();
// 6 while the scanner is off; 0 with nothing sent while the motor runs; else the motor flag is
// set (and stays set after a failure) and request 0x81 sent. No exported operation calls it.
int RK220K_MotorStart();
// 6 while the scanner is off; else request 0x80 with the value.
int RK220K_MotorGo(uint32_t value);
// Request 0x83 with wValue value OR 0x0F.
int RK220K_SetLamp(uint8_t value);
// The scanner-on flag set; 0.
int RK220K_SetScannerOn();
// Request 0xC3 (OUT).
int RK220K_CheckDevice();
// Request 0x53 (one byte), respectively 0x50, into the caller's byte, written only on success.
int RK220K_ReadFirmwareVersion(uint8_t* byte);
int RK220K_ReadFirmwareSubVersion(uint8_t* byte);
// Requests 0x74 and 0x70 with their values.
int RK220K_KM_SetModel(uint32_t value);
int RK220K_KM_DefaultSetting();

// No exported operation calls these.
// 6 while the scanner is off; else request 0x8D.
int RK220K_Reset();
// Request 0x75 (its answer unused), then request 0x71, which decides the answer.
int RK220K_KM_FactorySetting();
// Request 0x53 in its 4-byte form; its version byte into the caller's, written only on success.
int RK220K_ReadFirmwareVersion4(uint8_t* byte);
// Reads the status word and reports only whether that worked.
int RK220K_KM_IsDevice();
// Request 0x54 into the caller's byte, written only on success.
int RK220K_GetUsbSpeed(uint8_t* speed);

}  // namespace tolmarix::rk220k
