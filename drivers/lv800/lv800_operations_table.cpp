// The LV800's operations table (model code 9).
#include "drivers/lv800/lv800_entries.h"

namespace tolmarix::lv800 {

// Binds the operations of model code 9 to the LV800 entries. Entries whose signature fits are
// stored directly, and captureless lambdas drop, cast or add an argument for the others. The
// designated initialisers must keep the member order of ModelOperations, and constinit has the
// table filled before dynamic initialisation begins.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_LV800.A.6",
    .deviceOpen = LV800_VQ_DeviceOpen,
    .getStatus = LV800_VQ_GetStatus,
    .setAdcConfig = LV800_VQ_SetAdcConfig,
    .getAdcConfig = LV800_VQ_GetAdcConfig,
    .setAdcParam0 = LV800_VQ_SetAdcParam0,
    .getAdcParam0 = LV800_VQ_GetAdcParam0,
    .setLedBright = LV800_VQ_SetLedBright,
    .ledOn = LV800_VQ_LEDOn,
    .ledOff = LV800_VQ_LEDOff,
    .setMotorDir = LV800_VQ_SetMotorDir,
    .getMotorDir = LV800_VQ_GetMotorDir,
    .calibration = [](uint32_t) { return LV800_VQ_Calibration(); },  // both sides
    .firmwareUpdate = LV800_VQ_FirmwareUpdate,
    .getSerial = LV800_VQ_GetSerial,
    .setSerial = LV800_VQ_SetSerial,
    .setImageDPI = LV800_VQ_SetImageDPI,
    .setPixelDataSize = LV800_VQ_PixelDataSize,
    .getPixelDataSize = LV800_VQ_GetPixelDataSize,
    .setLineNumber = LV800_VQ_SetLineNumber,
    .getLineNumber = LV800_VQ_GetLineNumber,
    .tphMove = LV800_VQ_TPHMove,
    .tphPrint = [](uint32_t image, uint32_t length) {
        // A length above INT_MAX turns negative here, and AdjustPrintLength answers 0 for it.
        return LV800_TPHPrintAdjustLength(static_cast<int>(image), static_cast<int>(length));
    },
    .tphSaveData = [](const char* path, uint32_t mode) {
        // Mode 0 stores the ROM image; another value stores the RAM image.
        return LV800_VQ_TPHSaveData(path, static_cast<int>(mode));
    },
    .scan = LV800_VQ_Scan,
    .scanBuf = LV800_VQ_ScanBuf,
    // The exports' selected scans start with select parameter 0.
    .scanSelect = [](const char* path1, const char* path2, uint32_t mode) {
        // The exported form has no select argument, so the 0 is supplied here.
        return LV800_VQ_ScanSelect(path1, path2, mode, 0);
    },
    .scanSelectBuf = [](ScanImage* image1, ScanImage* image2, uint32_t mode) {
        // Takes the same fixed 0 as the file-based form above.
        return LV800_VQ_ScanSelectBuf(image1, image2, mode, 0);
    },
    .eject = LV800_VQ_Eject,
    .reject = LV800_VQ_Reject,
    .setUseHold = LV800_VQ_Setg_UseHold_,
};

}  // namespace tolmarix::lv800
