// The PTW5 driver's entries for settings, status and the serial number.
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_status.h"

namespace tolmarix::ptw5 {

// The entry supplies g_ptw5 because the firmware class and subclass kept there decide which extra
// bits are reported.
int PTW5_VQ_GetStatus(uint32_t* word) { return GetStatus(g_ptw5, *word); }
int PTW5_VQ_SetPixelDataSize(int32_t bits) { return SetPixelDataSize(g_ptw5, bits); }
// For a code above 2 nothing is stored through bits, so a caller should give it a known value
// first.
int PTW5_VQ_GetPixelDataSize(int32_t* bits) { return GetPixelDataSize(g_ptw5, *bits); }
int PTW5_VQ_SetLineNumber(uint32_t lines) { return SetLineNumber(g_ptw5, lines); }
// Takes no state: the cached line number stays as the last successful set left it.
int PTW5_VQ_GetLineNumber(uint32_t* lines) { return GetLineNumber(*lines); }
// The entry receives no length, so the caller must provide the full serial number size.
int PTW5_VQ_GetSerial(uint8_t* buffer) { return ReadSerial(buffer); }
int PTW5_VQ_SetSerial(uint8_t* buffer) { return WriteSerial(buffer); }
int PTW5_VQ_SetMotorDir(uint32_t direction) { return SetMotorDir(g_ptw5, direction); }
int PTW5_VQ_GetMotorDir(uint32_t* direction) { return GetMotorDir(*direction); }

// The entry's name fixes the side: 0 here, 1 in the AdcParam1 pair.
int PTW5_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam(g_ptw5, 0, gain, offset, bright, contrast);
}
// On failure none of the four outputs is written.
int PTW5_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam(g_ptw5, 0, *gain, *offset, *bright, *contrast);
}
int PTW5_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    return SetAdcParam(g_ptw5, 1, gain, offset, bright, contrast);
}
int PTW5_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast) {
    return GetAdcParam(g_ptw5, 1, *gain, *offset, *bright, *contrast);
}
// All four values travel in one request, so a caller changing one must supply the other three, for
// instance from PTW5_VQ_GetAdcConfig.
int PTW5_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1) {
    return SetAdcConfig(g_ptw5, rlevel, speed, threshold0, threshold1);
}
int PTW5_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                         uint8_t* threshold1) {
    return GetAdcConfig(g_ptw5, *rlevel, *speed, *threshold0, *threshold1);
}

int PTW5_VQ_SetLedBright(uint8_t value) { return SetLedBright(g_ptw5, value); }
// Switching the LED on or off leaves the cached brightness alone.
int PTW5_VQ_LEDOn() { return SetLed(kPtw5LedOn); }
int PTW5_VQ_LEDOff() { return SetLed(0); }

}  // namespace tolmarix::ptw5
