// The RK350 driver's entry points: what the public interface calls for model code 1.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

int RK350_VQ_DeviceOpen();  // VQ_DeviceOpen
int RK350_VQ_GetStatus(uint32_t* word);  // VQ_GetStatus
int RK350_VQ_SetImageDPI(uint32_t dpi);  // VQ_SetImageDPI
int RK350_VQ_Calibration();  // VQ_Calibration (no argument)
int RK350_VQ_PixelDataSize(uint32_t bits);  // VQ_SetPixelDataSize
int RK350_VQ_GetPixelDataSize(uint32_t* bits);  // VQ_GetPixelDataSize
int RK350_VQ_SetLineNumber(uint32_t n);  // VQ_SetLineNumber
int RK350_VQ_GetLineNumber(uint32_t* n);  // VQ_GetLineNumber
int RK350_VQ_Scan(const char* path);  // VQ_Scan
int RK350_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
int RK350_VQ_ScanSelect(const char* path1, const char* path2, int option);  // VQ_ScanSelect
int RK350_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, int option);  // VQ_ScanSelectBuf
int RK350_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int RK350_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int RK350_VQ_Eject(uint32_t arg);  // VQ_Eject
int RK350_VQ_Reject(uint32_t arg);  // VQ_Reject
int RK350_VQ_SetMotorDir(uint32_t dir);  // VQ_SetMotorDir
int RK350_VQ_GetMotorDir(uint32_t* dir);  // VQ_GetMotorDir
int RK350_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
// VQ_SetAdcParam0
int RK350_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int RK350_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam1
int RK350_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam1
int RK350_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcParam2
int RK350_VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam2
int RK350_VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcConfig
int RK350_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
// VQ_GetAdcConfig
int RK350_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1);
int RK350_VQ_SetLedBright(uint8_t v);  // VQ_SetLedBright
int RK350_VQ_LEDOn();  // VQ_LEDOn
int RK350_VQ_LEDOff();  // VQ_LEDOff
// VQ_TphScanBuf
int RK350_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value);
// VQ_TPHPrint and VQ_TPHPrintA4 of the RK350
int RK350_VQ_TPHPrint(uint32_t image, uint32_t length);
// VQ_TPHPrintDirection
int RK350_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction);
int RK350_VQ_TPHSaveData(const char* path, int image);  // VQ_TPHSaveData
int RK350_VQ_TPHSaveRAMBuf(ScanImage* image);  // VQ_TPHSaveRAMBuf
int RK350_VQ_CropOption(uint32_t value);  // VQ_CropOption
int RK350_VQ_SetPaperOutSpeed(uint32_t p);  // VQ_SetPaperOutSpeed (no open test)
int RK350_VQ_EjectLength(uint32_t length);  // VQ_EjectLength
int RK350_VQ_RejectLength(uint32_t length);  // VQ_RejectLength
// VQ_SetScanEjectSpeedandDir
int RK350_VQ_SetScanEjectSpeedandDir(uint32_t a, uint32_t b, uint32_t c);

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::rk350
