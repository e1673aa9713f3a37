// Stand-ins for the RK370XE driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk370xe/rk370xe_entries.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_DeviceOpen() { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetImageDPI(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int RK370_VQ_PixelDataSize(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370_VQ_GetPixelDataSize(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_Scan(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370_VQ_ScanBuf(ScanImage*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_Eject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_Reject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetAdcParam0(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetAdcParam0(uint8_t*, uint8_t*, uint8_t*,
                            uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetAdcParam1(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetAdcParam1(uint8_t*, uint8_t*, uint8_t*,
                            uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetAdcParam2(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetAdcParam2(uint8_t*, uint8_t*, uint8_t*,
                            uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetAdcConfig(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_GetAdcConfig(uint8_t*, uint8_t*, uint8_t*,
                            uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_SetLedBright(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_LEDOn() { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_LEDOff() { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_TphScanBuf(ScanImage*, uint32_t, uint32_t,
                          uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_TPHSaveData(const char*, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_TPHPrintA4(uint32_t, uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_DcMotorCalibartion() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk370xe
