// The RK370XE's settings that no export reaches, each the RK350 family's
// (drivers/rk350/rk350_settings.h, rk350_adc.h) on this driver's state and variant. Results as
// the family's: 0, 4 for a failed request, 6 with the scanner off where the operation needs it.
#pragma once

#include <cstdint>

namespace tolmarix::rk370xe {

int RK370XE_SetMotorSpeed(uint32_t speed);   // Scan_motor_speed, the written motor speed kept
int RK370XE_GetMotorSpeed(uint32_t* speed);  // the written motor speed
int RK370XE_GetLedBright(uint8_t* led);      // from the block
int RK370XE_SetLamp(uint8_t value);          // 0x83, wValue value OR 0x0F
int RK370XE_MotorStop();
int RK370XE_MotorStart();
int RK370XE_Command128(uint32_t value);      // 0x80
int RK370XE_GetImageDPI(uint32_t* dpi);      // the image resolution; 0
int RK370XE_Command189(uint32_t value);      // 0xBD
int RK370XE_SendDpiPair(uint32_t a, uint32_t b);  // 0xB5
int RK370XE_SendDPI(uint32_t dpi);                // 0xB6
// Request 0x73 with the width, which the scan width takes on success.
int RK370XE_SetScanWidth(uint32_t width);
// IN 0xA0 into the scan width and the caller's value; the caller's value untouched on failure.
int RK370XE_GetScanWidth(uint32_t* width);
// Request 0x63 with the code's low byte, unmapped; the pixel code takes it on success.
int RK370XE_SetPixelFormat(uint32_t code);
// IN 0x56: the device's code, as it comes, into the pixel code and the caller's value.
int RK370XE_ReadPixelFormat(uint32_t* code);
// The old ADC writes: requests 0x60 and 0x61 alone.
int RK370XE_WriteAdcSetOld0(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
int RK370XE_WriteAdcSetOld1(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

}  // namespace tolmarix::rk370xe
