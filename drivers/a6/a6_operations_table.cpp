// The A6's operations table (model code 8): the PTW5's where the A6 has no entry of its own.
#include "core/bmp_writer.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::a6 {

constinit const ModelOperations kOperations = {
    .version = "Tolmarix_A6.A.19",
    .deviceOpen = A6_VQ_DeviceOpen,
    .getStatus = A6_VQ_GetStatus,
    .setAdcConfig = ptw5::PTW5_VQ_SetAdcConfig,
    .getAdcConfig = A6_VQ_GetAdcConfig,
    .setAdcParam0 = A6_VQ_SetAdcParam0,
    .getAdcParam0 = A6_VQ_GetAdcParam0,
    .setAdcParam1 = A6_VQ_SetAdcParam1,
    .getAdcParam1 = A6_VQ_GetAdcParam1,
    .setLedBright = A6_VQ_SetLedBright,
    .ledOn = A6_VQ_LEDOn,
    .ledOff = A6_VQ_LEDOff,
    .setMotorDir = A6_VQ_SetMotorDir,
    .getMotorDir = A6_VQ_GetMotorDir,
    .calibration = A6_VQ_Calibration,
    .calibrationNew = ptw5::PTW5_VQ_CalibrationNew,
    // Both sides of a scan are in one record: the file holds the pages the caller names.
    .saveBMP = [](const char* path, ScanImage* image, uint32_t pages) {
        return SaveBmp(path, image, pages);
    },
    .firmwareUpdate = A6_VQ_FirmwareUpdate,
    .getSerial = A6_VQ_GetSerial,
    .setSerial = A6_VQ_SetSerial,
    // The driver takes the size signed; it is the same 32-bit value.
    .setPixelDataSize = [](uint32_t size) {
        return A6_VQ_SetPixelDataSize(static_cast<int32_t>(size));
    },
    .getPixelDataSize = [](uint32_t* size) {
        return A6_VQ_GetPixelDataSize(reinterpret_cast<int32_t*>(size));
    },
    .setLineNumber = A6_VQ_SetLineNumber,
    .getLineNumber = A6_VQ_GetLineNumber,
    .tphPrint = A6_VQ_TPHPrint,
    .tphPrintDirection = A6_VQ_TPHPrintDirection,
    // Two stores, one per image number; no other number.
    .tphSaveData = [](const char* path, uint32_t mode) {
        if (mode != 0 && mode != 1) return static_cast<int>(TOLMARIX_OUT_OF_RANGE);
        return mode == 0 ? A6_SaveTPHImage0(path) : A6_SaveTPHImage1(path);
    },
    .scan = A6_VQ_Scan,
    .scanBuf = A6_VQ_ScanBuf,
    .scanSelect = A6_VQ_ScanSelect,
    .scanSelectBuf = A6_VQ_ScanSelectBuf,
    // The driver takes the three values signed, as they arrive.
    .scanPaperEject = [](uint32_t first, uint32_t direction, uint32_t speed) {
        return A6_VQ_ScanPaperEject(static_cast<int32_t>(first), static_cast<int32_t>(direction),
                                    static_cast<int32_t>(speed));
    },
    .eject = A6_VQ_Eject,
    .reject = A6_VQ_Reject,
    .setUseHold = A6_VQ_SetUseHold,
};

}  // namespace tolmarix::a6
