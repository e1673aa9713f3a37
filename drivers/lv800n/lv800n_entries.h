// The LV800N driver's entry points: what the public interface calls for model code 10.
// Each answers a status code that the export passes on unchanged; the comment names the
// export that reaches it.
#pragma once

#include <cstdint>

#include "core/model_operations.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {

int LV800N_VQ_DeviceOpen();  // VQ_DeviceOpen
int LV800N_VQ_GetStatus(uint32_t* status);  // VQ_GetStatus
int LV800N_VQ_Calibration();  // VQ_Calibration (no argument)
int LV800N_VQ_PixelDataSize(uint32_t size);  // VQ_SetPixelDataSize
int LV800N_VQ_GetPixelDataSize(uint32_t* size);  // VQ_GetPixelDataSize
int LV800N_VQ_SetLineNumber(uint32_t lines);  // VQ_SetLineNumber
int LV800N_VQ_GetLineNumber(uint32_t* lines);  // VQ_GetLineNumber
int LV800N_VQ_Scan(const char* path);  // VQ_Scan
int LV800N_VQ_ScanBuf(ScanImage* image);  // VQ_ScanBuf
// VQ_ScanSelect
int LV800N_VQ_ScanSelect(const char* forwardPath, const char* reversePath, uint32_t mode);
// VQ_ScanSelectBuf
int LV800N_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, uint32_t mode);
int LV800N_VQ_GetSerial(uint8_t* buffer);  // VQ_GetSerial
int LV800N_VQ_SetSerial(uint8_t* buffer);  // VQ_SetSerial
int LV800N_EjectRaw(uint32_t value);  // VQ_Eject
int LV800N_RejectRaw(uint32_t value);  // VQ_Reject
int LV800N_VQ_SetMotorDir(uint8_t dir);  // VQ_SetMotorDir (low byte)
int LV800N_VQ_GetMotorDir(uint32_t* dir);  // VQ_GetMotorDir
int LV800N_VQ_FirmwareUpdate(const char* path);  // VQ_FirmwareUpdate
int LV800N_VQ_TPHPrint(int image, int length);  // VQ_TPHPrint
int LV800N_SaveTPHImage0(const char* path);  // VQ_TPHSaveData mode 0
// VQ_TPHSaveData mode 1 (height may be null)
int LV800N_SaveTPHImage1(const char* path, uint32_t* height);
// VQ_SetAdcParam0
int LV800N_KM_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
// VQ_GetAdcParam0
int LV800N_KM_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast);
// VQ_SetAdcConfig
int LV800N_KM_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1);
// VQ_GetAdcConfig
int LV800N_KM_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                           uint8_t* threshold1);
int LV800N_VQ_SetLedBright(uint8_t level);  // VQ_SetLedBright
int LV800N_VQ_LEDOn();  // VQ_LEDOn
int LV800N_VQ_LEDOff();  // VQ_LEDOff
int LV800N_VQ_TPHMove();  // VQ_TPHMove
int LV800N_VQ_Setg_UseHold_(uint32_t hold);  // VQ_SetUseHold
int LV800N_GetUseHold(uint32_t* hold);  // VQ_GetUseHold (the driver's own hold flag)

// The model's operations table: these entries (adapted where an export hands on other
// argument types) and the version text.
extern const ModelOperations kOperations;

}  // namespace tolmarix::lv800n
