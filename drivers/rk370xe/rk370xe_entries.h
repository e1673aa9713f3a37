// The RK370XE driver's entry points: what the public interface calls for model code 3.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_DeviceOpen();  // VQ_DeviceOpen
int RK370XE_VQ_GetStatus(uint32_t* word);  // VQ_GetStatus
int RK370XE_VQ_SetImageDPI(uint32_t dpi);  // VQ_SetImageDPI
int RK370XE_VQ_Calibration();  // VQ_Calibration (no argument)
int RK370_VQ_PixelDataSize(uint32_t code);  // VQ_SetPixelDataSize
int RK370_VQ_GetPixelDataSize(uint32_t* code);  // VQ_GetPixelDataSize
int RK370XE_VQ_SetLineNumber(uint32_t n);  // VQ_SetLineNumber
int RK370XE_VQ_GetLineNumber(uint32_t* n);  // VQ_GetLineNumber
int RK370XE_VQ_Scan(const char* path);  // VQ_Scan
int RK370_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
int RK370XE_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int RK370XE_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int RK370XE_VQ_Eject(uint32_t arg);  // VQ_Eject
int RK370XE_VQ_Reject(uint32_t arg);  // VQ_Reject
int RK370XE_VQ_SetMotorDir(uint32_t dir);  // VQ_SetMotorDir
int RK370XE_VQ_GetMotorDir(uint32_t* dir);  // VQ_GetMotorDir
int RK370XE_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
// VQ_SetAdcParam0
int RK370XE_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int RK370XE_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam1
int RK370XE_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam1
int RK370XE_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam2
int RK370XE_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam2
int RK370XE_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcConfig
int RK370XE_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
// VQ_GetAdcConfig
int RK370XE_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                            uint8_t* threshold1);
int RK370XE_VQ_SetLedBright(uint8_t v);  // VQ_SetLedBright
int RK370XE_VQ_LEDOn();  // VQ_LEDOn
int RK370XE_VQ_LEDOff();  // VQ_LEDOff
// VQ_TphScanBuf
int RK370XE_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value);
// VQ_TPHSaveData (column 0)
int RK370XE_VQ_TPHSaveData(const char* path, uint32_t image, uint32_t column);
// VQ_TPHPrintA4
int RK370XE_VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag);
int RK370XE_VQ_TPHPrint(uint32_t image, uint32_t length);  // VQ_TPHPrint
int RK370XE_VQ_DcMotorCalibartion();  // VQ_DcMotorCalibartion

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::rk370xe
