// Stand-ins for the RK220K colour driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk220k/rk220k_entries.h"

namespace tolmarix::rk220k {

int RK220K_VQ_DeviceOpen() { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_DeviceClose() { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetImageDPI(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetPixelDataSize(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetPixelDataSize(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_ScanBuf(ScanImage*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_ScanSelectBuf(ScanImage*, ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_ScanSelectBuf16(ScanImage*, ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_Eject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_Reject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_TPHPrint(uint32_t, int32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_TPHSaveData(const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_TPHMove() { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetScanEjectSpeedandDir(uint32_t, uint32_t,
                                      uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_DeskewOption(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetColorAdcParam(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t,
                               uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetColorAdcParam(uint8_t, uint8_t, uint8_t*, uint8_t*, uint8_t*,
                               uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetThresholdColor(uint8_t, uint8_t, uint8_t,
                                uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetThresholdColor(uint8_t, uint8_t*, uint8_t*,
                                uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetColorLedBright(uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetColorLedBright(uint8_t, uint8_t, uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetScanColor(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_GetScanColor(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetHoldEjectSleepTime(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetUsbCheckOption(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220K_VQ_SetUsbCheck() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220k
