// The LV800 driver's entry points: what the public interface calls for model code 9.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

int LV800_VQ_DeviceOpen();  // VQ_DeviceOpen
int LV800_VQ_GetStatus(uint32_t* status);  // VQ_GetStatus
int LV800_VQ_SetImageDPI(uint32_t dpi);  // VQ_SetImageDPI
int LV800_VQ_Calibration();  // VQ_Calibration (no argument)
int LV800_VQ_PixelDataSize(uint32_t size);  // VQ_SetPixelDataSize
int LV800_VQ_GetPixelDataSize(uint32_t* size);  // VQ_GetPixelDataSize
int LV800_VQ_SetLineNumber(uint32_t lines);  // VQ_SetLineNumber
int LV800_VQ_GetLineNumber(uint32_t* lines);  // VQ_GetLineNumber
int LV800_VQ_Scan(const char* path);  // VQ_Scan
int LV800_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
// VQ_ScanSelect (select 0)
int LV800_VQ_ScanSelect(const char* path1, const char* path2, uint32_t mode, uint8_t select);
// VQ_ScanSelectBuf (select 0)
int LV800_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, uint32_t mode, uint8_t select);
int LV800_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int LV800_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int LV800_VQ_Eject(uint32_t value);  // VQ_Eject
int LV800_VQ_Reject(uint32_t value);  // VQ_Reject
int LV800_VQ_SetMotorDir(uint32_t dir);  // VQ_SetMotorDir
int LV800_VQ_GetMotorDir(uint32_t* dir);  // VQ_GetMotorDir
int LV800_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
int LV800_TPHPrintAdjustLength(int image, int length);  // VQ_TPHPrint
int LV800_VQ_TPHSaveData(const char* path, int index);  // VQ_TPHSaveData
// VQ_SetAdcParam0
int LV800_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int LV800_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcConfig
int LV800_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
// VQ_GetAdcConfig
int LV800_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1);
int LV800_VQ_SetLedBright(uint8_t level);  // VQ_SetLedBright
int LV800_VQ_LEDOn();  // VQ_LEDOn
int LV800_VQ_LEDOff();  // VQ_LEDOff
int LV800_VQ_TPHMove();  // VQ_TPHMove
int LV800_VQ_Setg_UseHold_(uint32_t hold);  // VQ_SetUseHold

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::lv800
