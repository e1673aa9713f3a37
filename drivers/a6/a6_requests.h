// The A6's requests beyond the PTW5 family's wrappers: the resolution that also sets the
// connection state's, the option bytes, the serial number's tail, switching off and closing, and
// the single requests that no export reaches.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

// Request 0xB6: 1 on success (the connection state's image resolution becomes the value), else 0.
int A6_KM_SetDPI(uint32_t value);

// Request 0xC6 to the host, 10 bytes: for an index from 1 to 10 option byte `index` and `out`
// become reply byte index − 1; 0, or 4 when the read failed.
int A6_ReadSpeedByte(A6State& a, uint8_t& out, uint32_t index);
// Request 0xC6 to the device (wValue the index, wIndex the value), then the 10-byte read that
// refreshes option byte `index` (1 to 10); 0, or 4 when either failed.
int A6_WriteSpeedByte(A6State& a, uint32_t index, uint32_t value);
// Request 0xC7 (wValue the index, wIndex the value); on success option byte `index` (1 to 10)
// takes the value; 0 or 4.
int A6_SetSpeedByteC7(A6State& a, uint8_t value, uint32_t index);

// The serial number's characters 11 to 14 as a signed decimal number (leading blanks and a sign
// taken, stopping at the first non-digit, 0 without digits) into `out` on success; 0 or 4.
int A6_ReadSerialTail(int32_t& out);

// LED off (request 0x83 with 0), the motor stopped while the scanner is on (request 0x82, the
// motor-running flag cleared), then the scanner-on flag cleared; 0.
int A6_ScannerOff();
// A6_ScannerOff, then the link closed; 0.
int A6_DeviceClose();

// The driver's motor speed; 0.
int A6_GetMotorSpeed(uint32_t& speed, const A6State& a = g_a6);

// One request each: 0, or 4 when it failed; a read's value is written only on success.
int A6_KM_TDelay(uint32_t value);            // OUT 0xBF
int A6_ReadFirmwareMajor2(uint8_t& major);   // IN 0x53, 1 byte
int A6_ReadUsbSpeed(uint8_t& speed);         // IN 0x54, 1 byte
int A6_ProbeStatus();                        // IN 0x51, the word dropped

}  // namespace tolmarix::a6
