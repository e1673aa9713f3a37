// The LV800N's operations table (model code 10).
#include "drivers/lv800n/lv800n_entries.h"

namespace tolmarix::lv800n {

// The table is fixed at compile time, so it can be used during other static initialisation. Where
// a slot's signature differs from the entry's, a lambda without captures adapts the arguments,
// since only such a lambda converts to a plain function pointer.
constinit const ModelOperations kOperations = {
    .version = "Tolmarx_PTW5.7",
    .deviceOpen = LV800N_VQ_DeviceOpen,
    .getStatus = LV800N_VQ_GetStatus,
    .setAdcConfig = LV800N_KM_SetAdcConfig,
    .getAdcConfig = LV800N_KM_GetAdcConfig,
    .setAdcParam0 = LV800N_KM_SetAdcParam0,
    .getAdcParam0 = LV800N_KM_GetAdcParam0,
    .setLedBright = LV800N_VQ_SetLedBright,
    .ledOn = LV800N_VQ_LEDOn,
    .ledOff = LV800N_VQ_LEDOff,
    .setMotorDir = [](uint32_t direction) {
        // Higher bits are dropped, not refused: 0x101 reaches the driver as 1.
        return LV800N_VQ_SetMotorDir(static_cast<uint8_t>(direction));  // the low byte
    },
    .getMotorDir = LV800N_VQ_GetMotorDir,
    .calibration = [](uint32_t) { return LV800N_VQ_Calibration(); },  // both sides
    .firmwareUpdate = LV800N_VQ_FirmwareUpdate,
    .getSerial = LV800N_VQ_GetSerial,
    .setSerial = LV800N_VQ_SetSerial,
    .setPixelDataSize = LV800N_VQ_PixelDataSize,
    .getPixelDataSize = LV800N_VQ_GetPixelDataSize,
    .setLineNumber = LV800N_VQ_SetLineNumber,
    .getLineNumber = LV800N_VQ_GetLineNumber,
    .tphMove = LV800N_VQ_TPHMove,
    .tphPrint = [](uint32_t image, uint32_t length) {
        // A value above INT_MAX turns negative here, 0xFFFFFFFF becoming -1; the length is cast
        // back to unsigned before it is sent, which restores the same bits.
        return LV800N_VQ_TPHPrint(static_cast<int>(image), static_cast<int>(length));
    },
    // Two stores, one per image number; no other number.
    .tphSaveData = [](const char* path, uint32_t mode) {
        // Tested before the path is used, so a wrong number neither opens a file nor sends a
        // request.
        if (mode != 0 && mode != 1) return static_cast<int>(TOLMARIX_OUT_OF_RANGE);
        if (mode == 0) return LV800N_SaveTPHImage0(path);
        uint32_t height = 0;  // the store reports the image's height; nobody needs it here
        return LV800N_SaveTPHImage1(path, &height);
    },
    .scan = LV800N_VQ_Scan,
    .scanBuf = LV800N_VQ_ScanBuf,
    .scanSelect = LV800N_VQ_ScanSelect,
    .scanSelectBuf = LV800N_VQ_ScanSelectBuf,
    .eject = LV800N_EjectRaw,
    .reject = LV800N_RejectRaw,
    .setUseHold = LV800N_VQ_Setg_UseHold_,
    .getUseHold = LV800N_GetUseHold,
};

}  // namespace tolmarix::lv800n
