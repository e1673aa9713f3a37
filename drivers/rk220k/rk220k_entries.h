// The RK220K colour driver's entry points: what the public interface calls for model code 4.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

int RK220K_VQ_DeviceOpen();  // VQ_DeviceOpen
int RK220K_VQ_DeviceClose();  // VQ_DeviceClose
int RK220K_VQ_GetStatus(uint32_t* status);  // VQ_GetStatus
int RK220K_VQ_SetImageDPI(uint32_t dpi);  // VQ_SetImageDPI
int RK220K_VQ_Calibration(uint32_t argument);  // VQ_Calibration
int RK220K_VQ_SetPixelDataSize(uint32_t bits);  // VQ_SetPixelDataSize
int RK220K_VQ_GetPixelDataSize(uint32_t* bits);  // VQ_GetPixelDataSize
int RK220K_VQ_SetLineNumber(uint32_t lines);  // VQ_SetLineNumber
int RK220K_VQ_GetLineNumber(uint32_t* lines);  // VQ_GetLineNumber
int RK220K_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
int RK220K_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode);  // VQ_ScanSelectBuf
// VQ_ScanSelectBuf16
int RK220K_VQ_ScanSelectBuf16(ScanImage* first, ScanImage* second, uint32_t mode);
int RK220K_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int RK220K_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int RK220K_VQ_Eject(uint32_t length);  // VQ_Eject
int RK220K_VQ_Reject(uint32_t length);  // VQ_Reject
int RK220K_VQ_SetMotorDir(uint32_t dir);  // VQ_SetMotorDir
int RK220K_VQ_GetMotorDir(uint32_t* dir);  // VQ_GetMotorDir
int RK220K_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
int RK220K_VQ_TPHPrint(uint32_t image, int32_t length);  // VQ_TPHPrint
int RK220K_VQ_TPHSaveData(const char* path, uint32_t area);  // VQ_TPHSaveData
int RK220K_VQ_TPHMove();  // VQ_TPHMove
// VQ_SetScanEjectSpeedandDir
int RK220K_VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b);
// VQ_GetDeskewImage
int RK220K_VQ_GetDeskewImage(ScanImage* first, ScanImage* second, double* angle);
int RK220K_VQ_DeskewFile(const char* fileName);  // VQ_DeskewFile
int RK220K_VQ_DeskewOption(uint32_t option);  // VQ_DeskewOption
int RK220K_VQ_SaveBMP(const char* fileName, ScanImage* image);  // VQ_SaveBMP below 16 bits
// VQ_SaveBMP16, VQ_SaveBMP at 16 bits
int RK220K_VQ_SaveBMP16(const char* fileName, ScanImage* image);
// VQ_SetColorAdcParam
int RK220K_VQ_SetColorAdcParam(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                               uint8_t bright, uint8_t contrast);
// VQ_GetColorAdcParam
int RK220K_VQ_GetColorAdcParam(uint8_t channel, uint8_t side, uint8_t* gain, uint8_t* offset,
                               uint8_t* bright, uint8_t* contrast);
// VQ_SetThresholdColor
int RK220K_VQ_SetThresholdColor(uint8_t set, uint8_t r, uint8_t g, uint8_t b);
// VQ_GetThresholdColor
int RK220K_VQ_GetThresholdColor(uint8_t set, uint8_t* r, uint8_t* g, uint8_t* b);
// VQ_SetColorLedBright
int RK220K_VQ_SetColorLedBright(uint8_t channel, uint8_t side, uint8_t level);
// VQ_GetColorLedBright
int RK220K_VQ_GetColorLedBright(uint8_t channel, uint8_t side, uint8_t* level);
int RK220K_VQ_SetScanColor(uint8_t mode);  // VQ_SetScanColor (low byte)
int RK220K_VQ_GetScanColor(uint8_t* mode);  // VQ_GetScanColor
int RK220K_VQ_SetHoldEjectSleepTime(uint32_t time);  // VQ_SetHoldEjectSleepTime
int RK220K_VQ_SetUsbCheckOption(uint32_t a, uint32_t b);  // VQ_SetUsbCheckOption
int RK220K_VQ_SetUsbCheck();  // VQ_SetUsbCheck

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::rk220k
