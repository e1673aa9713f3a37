// Stand-ins for the RK220G driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk220g/rk220g_entries.h"

#include "api/scan_image.h"

namespace tolmarix::rk220g {

int RK220G_VQ_DeviceOpen() { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetImageDPI(int) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetPixelDataSize(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetPixelDataSize(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_Scan(const char*, int, int) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_ScanBuf(ScanImage*, int, int) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_ScanSelect(const char*, const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_ScanSelectBuf(ScanImage*, ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_ReadScan(ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_ReadScanEndStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_ReadScanSelectImage(ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_Eject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_Reject(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetIRSensorStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetAdcParam0(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetAdcParam0(uint8_t*, uint8_t*, uint8_t*,
                           uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetAdcParam1(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetAdcParam1(uint8_t*, uint8_t*, uint8_t*,
                           uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetAdcConfig(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetAdcConfig(uint8_t*, uint8_t*, uint8_t*,
                           uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetLedBright(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_LEDOn() { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_LEDOff() { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_UseSensitivity(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetSensitivity(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetUserSensitivity(uint32_t, uint32_t, uint32_t, uint32_t,
                                 uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetUserSensitivity(uint32_t, uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_IRSensorCalibration(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetTPHMoveSpeed(int, int) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_TPHMove() { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_TPHPrint(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_TPHSaveData(const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
// A call that reaches the driver hands the record over, so even the stand-in releases it.
int RK220G_VQ_TPHSaveRAMBuf(ScanImage* image) {
    ReleaseScanImage(image);
    return TOLMARIX_NOT_SUPPORTED;
}
int RK220G_VQ_TPHPrintDirection(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_Calibration2(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetGrayOption0(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetGrayOption1(uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetGrayOption2(uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetGrayOption(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetMotorSpeed(int) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220g
