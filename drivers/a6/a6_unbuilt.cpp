// Stand-ins for the A6 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/a6/a6_entries.h"

namespace tolmarix::a6 {

int A6_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetPixelDataSize(int32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetPixelDataSize(int32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_Scan(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_ScanBuf(ScanImage*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_ScanSelect(const char*, const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_ScanSelectBuf(ScanImage*, ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_TPHPrint(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_TPHPrintDirection(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_SaveTPHImage0(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_SaveTPHImage1(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetAdcParam0(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetAdcParam0(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetAdcParam1(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetAdcParam1(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_GetAdcConfig(uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetLedBright(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_LEDOn() { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_LEDOff() { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_ScanPaperEject(int32_t, int32_t, int32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_SetUseHold(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_Eject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int A6_VQ_Reject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::a6
