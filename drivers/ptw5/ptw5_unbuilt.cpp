// Stand-ins for the PTW5 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetPixelDataSize(int32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetPixelDataSize(int32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_Scan(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_ScanBuf(ScanImage*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_ScanSelect(const char*, const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_ScanSelectBuf(ScanImage*, ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_TPHPrint(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_TPHPrintDirection(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_SaveTPHImage0(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_SaveTPHImage1(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetAdcParam0(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetAdcParam0(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetAdcParam1(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetAdcParam1(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetAdcConfig(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_GetAdcConfig(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetLedBright(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_LEDOn() { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_LEDOff() { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_ScanPaperEject(int32_t, int32_t, int32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_SetUseHold(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_CalibrationNew(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_Eject() { return TOLMARIX_NOT_SUPPORTED; }
int PTW5_VQ_Reject() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::ptw5
