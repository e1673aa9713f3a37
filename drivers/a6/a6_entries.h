// The A6 driver's entry points: what the public interface calls for model code 8.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

int A6_VQ_DeviceOpen();  // VQ_DeviceOpen
int A6_VQ_GetStatus(uint32_t* word);  // VQ_GetStatus
int A6_VQ_SetPixelDataSize(int32_t bits);  // VQ_SetPixelDataSize
int A6_VQ_GetPixelDataSize(int32_t* bits);  // VQ_GetPixelDataSize
int A6_VQ_SetLineNumber(uint32_t lines);  // VQ_SetLineNumber
int A6_VQ_GetLineNumber(uint32_t* lines);  // VQ_GetLineNumber
int A6_VQ_Scan(const char* path);  // VQ_Scan
int A6_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
int A6_VQ_ScanSelect(const char* path, const char* unused, uint32_t mode);  // VQ_ScanSelect
int A6_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode);  // VQ_ScanSelectBuf
int A6_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int A6_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int A6_VQ_SetMotorDir(uint32_t direction);  // VQ_SetMotorDir
int A6_VQ_GetMotorDir(uint32_t* direction);  // VQ_GetMotorDir
int A6_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
int A6_VQ_TPHPrint(uint32_t image, uint32_t length);  // VQ_TPHPrint
// VQ_TPHPrintDirection
int A6_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode);
int A6_SaveTPHImage0(const char* path);  // VQ_TPHSaveData mode 0
int A6_SaveTPHImage1(const char* path);  // VQ_TPHSaveData mode 1
// VQ_SetAdcParam0
int A6_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int A6_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam1
int A6_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam1
int A6_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_GetAdcConfig
int A6_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1);
int A6_VQ_SetLedBright(uint8_t value);  // VQ_SetLedBright
int A6_VQ_LEDOn();  // VQ_LEDOn
int A6_VQ_LEDOff();  // VQ_LEDOff
int A6_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed);  // VQ_ScanPaperEject
int A6_VQ_SetUseHold(uint32_t hold);  // VQ_SetUseHold
int A6_VQ_Calibration(uint32_t argument);  // VQ_Calibration
int A6_VQ_Eject(uint32_t value);  // VQ_Eject
int A6_VQ_Reject(uint32_t value);  // VQ_Reject

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::a6
