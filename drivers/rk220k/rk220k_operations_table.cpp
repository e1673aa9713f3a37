// The RK220K colour model's operations table (model code 4).
#include "drivers/rk220k/rk220k_entries.h"

namespace tolmarix::rk220k {

// Binds the generic operation slots to this driver's functions, so that a caller holding the table
// reaches the model through function pointers. Where a slot's signature differs from the driver's,
// a lambda without captures narrows, widens or drops an argument. The table holds no state and is
// initialised at compile time; deviceOpen has to succeed first, since it sets the scanner-on flag
// that several entries test.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_RK220K.A.18",
    .deviceOpen = RK220K_VQ_DeviceOpen,
    .deviceClose = RK220K_VQ_DeviceClose,
    .getStatus = RK220K_VQ_GetStatus,
    .setUsbCheck = RK220K_VQ_SetUsbCheck,
    .setUsbCheckOption = RK220K_VQ_SetUsbCheckOption,
    .setColorAdcParam = RK220K_VQ_SetColorAdcParam,
    .getColorAdcParam = RK220K_VQ_GetColorAdcParam,
    .setThresholdColor = RK220K_VQ_SetThresholdColor,
    .getThresholdColor = RK220K_VQ_GetThresholdColor,
    .setColorLedBright = RK220K_VQ_SetColorLedBright,
    .getColorLedBright = RK220K_VQ_GetColorLedBright,
    .setMotorDir = RK220K_VQ_SetMotorDir,
    .getMotorDir = RK220K_VQ_GetMotorDir,
    .setScanEjectSpeedandDir = RK220K_VQ_SetScanEjectSpeedandDir,
    .calibration = RK220K_VQ_Calibration,
    // The colour model writes its own formats, the three-colour one for 16 bits; one page.
    .saveBMP = [](const char* path, ScanImage* image, uint32_t) {
        // The null test comes first so that the depth is not read through a null pointer; a null
        // image goes on to RK220K_VQ_SaveBMP.
        if (image != nullptr && image->bits == 16) return RK220K_VQ_SaveBMP16(path, image);
        return RK220K_VQ_SaveBMP(path, image);
    },
    .saveBMP16 = [](const char* path, ScanImage* image, uint32_t) {
        return RK220K_VQ_SaveBMP16(path, image);
    },
    .firmwareUpdate = RK220K_VQ_FirmwareUpdate,
    .getSerial = RK220K_VQ_GetSerial,
    .setSerial = RK220K_VQ_SetSerial,
    .setImageDPI = RK220K_VQ_SetImageDPI,
    .setPixelDataSize = RK220K_VQ_SetPixelDataSize,
    .getPixelDataSize = RK220K_VQ_GetPixelDataSize,
    .setLineNumber = RK220K_VQ_SetLineNumber,
    .getLineNumber = RK220K_VQ_GetLineNumber,
    .setScanColor = [](uint32_t mode) { return RK220K_VQ_SetScanColor(static_cast<uint8_t>(mode)); },
    // The driver delivers one byte; the caller's whole word receives it, on success only.
    .getScanColor = [](uint32_t* mode) {
        // The driver writes through a byte pointer; handed the caller's word directly, it would
        // leave the other three bytes stale.
        uint8_t byte = 0;
        const int result = RK220K_VQ_GetScanColor(&byte);
        if (result == TOLMARIX_OK) *mode = byte;
        return result;
    },
    .deskewOption = RK220K_VQ_DeskewOption,
    .getDeskewImage = RK220K_VQ_GetDeskewImage,
    .deskewFile = RK220K_VQ_DeskewFile,
    .tphMove = RK220K_VQ_TPHMove,
    .tphPrint = [](uint32_t image, uint32_t length) {
        // The cast back to signed matters for negative lengths: 0xFFFFFFFF becomes -1, which
        // PrintLengthToSteps turns into 0 steps.
        return RK220K_VQ_TPHPrint(image, static_cast<int32_t>(length));
    },
    .tphSaveData = RK220K_VQ_TPHSaveData,
    .scanBuf = RK220K_VQ_ScanBuf,
    .scanSelectBuf = RK220K_VQ_ScanSelectBuf,
    .scanSelectBuf16 = RK220K_VQ_ScanSelectBuf16,
    .eject = RK220K_VQ_Eject,
    .reject = RK220K_VQ_Reject,
    .setHoldEjectSleepTime = RK220K_VQ_SetHoldEjectSleepTime,
};

}  // namespace tolmarix::rk220k
