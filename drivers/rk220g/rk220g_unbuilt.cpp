// Stand-ins for the RK220G driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk220g/rk220g_entries.h"

#include "api/scan_image.h"

namespace tolmarix::rk220g {

int RK220G_VQ_SetPixelDataSize(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetPixelDataSize(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetLineNumber(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetLineNumber(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetSerial(uint8_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_SetMotorDir(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_GetMotorDir(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_TPHMove() { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_TPHPrint(uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK220G_VQ_TPHSaveData(const char*, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
// A call that reaches the driver hands the record over, so even the stand-in releases it.
int RK220G_VQ_TPHSaveRAMBuf(ScanImage* image) {
    ReleaseScanImage(image);
    return TOLMARIX_NOT_SUPPORTED;
}
int RK220G_VQ_TPHPrintDirection(uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220g
