// Stand-ins for the LV800 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/lv800/lv800_entries.h"

namespace tolmarix::lv800 {

int LV800_VQ_DeviceOpen() { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetImageDPI(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_PixelDataSize(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetPixelDataSize(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_Scan(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_ScanBuf(ScanImage*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_ScanSelect(const char*, const char*, uint32_t,
                        uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_ScanSelectBuf(ScanImage*, ScanImage*, uint32_t,
                           uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_Eject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_Reject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_TPHPrintAdjustLength(int, int) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_TPHSaveData(const char*, int) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetAdcParam0(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetAdcParam0(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetAdcConfig(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_GetAdcConfig(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_SetLedBright(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_LEDOn() { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_LEDOff() { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_TPHMove() { return TOLMARIX_NOT_SUPPORTED; }
int LV800_VQ_Setg_UseHold_(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::lv800
