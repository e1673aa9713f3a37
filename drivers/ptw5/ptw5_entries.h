// The PTW5 driver's entry points: what the public interface calls for model code 7.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_DeviceOpen();  // VQ_DeviceOpen
int PTW5_VQ_GetStatus(uint32_t* word);  // VQ_GetStatus
int PTW5_VQ_SetPixelDataSize(int32_t bits);  // VQ_SetPixelDataSize
int PTW5_VQ_GetPixelDataSize(int32_t* bits);  // VQ_GetPixelDataSize
int PTW5_VQ_SetLineNumber(uint32_t lines);  // VQ_SetLineNumber
int PTW5_VQ_GetLineNumber(uint32_t* lines);  // VQ_GetLineNumber
int PTW5_VQ_Scan(const char* path);  // VQ_Scan
int PTW5_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
int PTW5_VQ_ScanSelect(const char* path, const char* unused, uint32_t mode);  // VQ_ScanSelect
int PTW5_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode);  // VQ_ScanSelectBuf
int PTW5_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int PTW5_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int PTW5_VQ_SetMotorDir(uint32_t direction);  // VQ_SetMotorDir
int PTW5_VQ_GetMotorDir(uint32_t* direction);  // VQ_GetMotorDir
int PTW5_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
int PTW5_VQ_TPHPrint(uint32_t image, uint32_t length);  // VQ_TPHPrint
// VQ_TPHPrintDirection
int PTW5_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode);
int PTW5_SaveTPHImage0(const char* path);  // VQ_TPHSaveData mode 0
int PTW5_SaveTPHImage1(const char* path);  // VQ_TPHSaveData mode 1
// VQ_SetAdcParam0
int PTW5_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int PTW5_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam1
int PTW5_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam1
int PTW5_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcConfig of the PTW5 and the A6
int PTW5_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
// VQ_GetAdcConfig
int PTW5_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0, uint8_t* threshold1);
int PTW5_VQ_SetLedBright(uint8_t value);  // VQ_SetLedBright
int PTW5_VQ_LEDOn();  // VQ_LEDOn
int PTW5_VQ_LEDOff();  // VQ_LEDOff
int PTW5_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed);  // VQ_ScanPaperEject
int PTW5_VQ_SetUseHold(uint32_t hold);  // VQ_SetUseHold
int PTW5_VQ_Calibration();  // VQ_Calibration (no argument)
// VQ_CalibrationNew of the PTW5 and the A6 (no open test)
int PTW5_VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject);
int PTW5_VQ_Eject();  // VQ_Eject (no argument)
int PTW5_VQ_Reject();  // VQ_Reject (no argument)

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::ptw5
