// The RK220 driver's entry points: what the public interface calls for model code 2.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

int RK220_VQ_DeviceOpen();  // VQ_DeviceOpen
int RK220_VQ_GetStatus(uint32_t* status);  // VQ_GetStatus
int RK220_VQ_SetImageDPI(int resolution);  // VQ_SetImageDPI
int RK220_VQ_Calibration(uint32_t side);  // VQ_Calibration
int RK220_VQ_SetPixelDataSize(uint32_t bits);  // VQ_SetPixelDataSize
int RK220_VQ_GetPixelDataSize(uint32_t* bits);  // VQ_GetPixelDataSize
int RK220_VQ_SetLineNumber(uint32_t lines);  // VQ_SetLineNumber
int RK220_VQ_GetLineNumber(uint32_t* lines);  // VQ_GetLineNumber
int RK220_VQ_Scan(const char* path, int index, int flags);  // VQ_Scan
int RK220_VQ_ScanBuf(ScanImage* image, int index, int flags);  // VQ_ScanBuf
int RK220_VQ_ScanSelect(const char* path0, const char* path1, uint32_t mode);  // VQ_ScanSelect
// VQ_ScanSelectBuf
int RK220_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* image1, uint32_t mode);
int RK220_VQ_ReadScan(ScanImage* image, uint32_t mode);  // VQ_ReadScan
int RK220_VQ_ReadScanEndStatus(uint32_t* status);  // VQ_ReadScanEndStatus
int RK220_VQ_ReadScanSelectImage(ScanImage* image, uint32_t side);  // VQ_ReadScanSelectImage
int RK220_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int RK220_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int RK220_VQ_Eject(uint32_t value);  // VQ_Eject
int RK220_VQ_Reject(uint32_t value);  // VQ_Reject
int RK220_VQ_SetMotorDir(uint32_t direction);  // VQ_SetMotorDir
int RK220_VQ_GetMotorDir(uint32_t* direction);  // VQ_GetMotorDir
int RK220_VQ_GetIRSensorStatus(uint32_t* sensors);  // VQ_GetIRSensorStatus
int RK220_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
// VQ_SetAdcParam0
int RK220_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int RK220_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam1
int RK220_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam1
int RK220_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcConfig
int RK220_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
// VQ_GetAdcConfig
int RK220_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1);
int RK220_VQ_SetLedBright(uint8_t level);  // VQ_SetLedBright
int RK220_VQ_LEDOn();  // VQ_LEDOn
int RK220_VQ_LEDOff();  // VQ_LEDOff
int RK220_VQ_UseSensitivity(uint32_t value);  // VQ_UseSensitivity
int RK220_VQ_SetSensitivity(uint32_t value);  // VQ_SetSensitivity
// VQ_SetUserSensitivity
int RK220_VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side);
int RK220_VQ_GetUserSensitivity(uint32_t index, uint32_t* words);  // VQ_GetUserSensitivity
int RK220_VQ_IRSensorCalibration(uint32_t value, uint32_t prepare);  // VQ_IRSensorCalibration
int RK220_VQ_SetTPHMoveSpeed(int a, int b);  // VQ_SetTPHMoveSpeed
int RK220_VQ_TPHMove();  // VQ_TPHMove
int RK220_VQ_TPHPrint(uint32_t image, uint32_t length);  // VQ_TPHPrint
int RK220_VQ_TPHSaveData(const char* path, uint32_t area);  // VQ_TPHSaveData
int RK220_VQ_TPHSaveRAMBuf(ScanImage* image);  // VQ_TPHSaveRAMBuf (takes the record over)

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::rk220
