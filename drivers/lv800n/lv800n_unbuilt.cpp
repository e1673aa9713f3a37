// Stand-ins for the LV800N driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/lv800n/lv800n_entries.h"

namespace tolmarix::lv800n {

int LV800N_VQ_DeviceOpen() { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_GetStatus(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_PixelDataSize(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_GetPixelDataSize(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_Scan(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_ScanBuf(ScanImage*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_ScanSelect(const char*, const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_ScanSelectBuf(ScanImage*, ScanImage*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_EjectRaw(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_RejectRaw(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_SetMotorDir(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_TPHPrint(int, int) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_SaveTPHImage0(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_SaveTPHImage1(const char*, uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_KM_SetAdcParam0(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_KM_GetAdcParam0(uint8_t*, uint8_t*, uint8_t*,
                           uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_KM_SetAdcConfig(uint8_t, uint8_t, uint8_t, uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_KM_GetAdcConfig(uint8_t*, uint8_t*, uint8_t*,
                           uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_SetLedBright(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_LEDOn() { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_LEDOff() { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_TPHMove() { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_VQ_Setg_UseHold_(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int LV800N_GetUseHold(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::lv800n
