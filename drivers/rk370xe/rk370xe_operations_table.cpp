// The RK370XE's operations table (model code 3).
#include "drivers/rk370xe/rk370xe_entries.h"

namespace tolmarix::rk370xe {

// Constinit makes the compiler prove that the table needs no run-time setup, so it is ready before
// any dynamic initializer runs. Designated initializers must follow the declaration order in
// ModelOperations, so a new entry has to go in at its member's place. The version text is the same
// literal that RK370XE_VQ_GetLibVer returns, and the two must be changed together.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_RK370XE.A.4",
    .deviceOpen = RK370XE_VQ_DeviceOpen,
    .getStatus = RK370XE_VQ_GetStatus,
    .setAdcConfig = RK370XE_VQ_SetAdcConfig,
    .getAdcConfig = RK370XE_VQ_GetAdcConfig,
    .setAdcParam0 = RK370XE_VQ_SetAdcParam0,
    .getAdcParam0 = RK370XE_VQ_GetAdcParam0,
    .setAdcParam1 = RK370XE_VQ_SetAdcParam1,
    .getAdcParam1 = RK370XE_VQ_GetAdcParam1,
    .setAdcParam2 = RK370XE_VQ_SetAdcParam2,
    .getAdcParam2 = RK370XE_VQ_GetAdcParam2,
    .setLedBright = RK370XE_VQ_SetLedBright,
    .ledOn = RK370XE_VQ_LEDOn,
    .ledOff = RK370XE_VQ_LEDOff,
    .setMotorDir = RK370XE_VQ_SetMotorDir,
    .getMotorDir = RK370XE_VQ_GetMotorDir,
    .calibration = [](uint32_t) { return RK370XE_VQ_Calibration(); },  // both sides
    .dcMotorCalibartion = RK370XE_VQ_DcMotorCalibartion,
    .firmwareUpdate = RK370XE_VQ_FirmwareUpdate,
    .getSerial = RK370XE_VQ_GetSerial,
    .setSerial = RK370XE_VQ_SetSerial,
    .setImageDPI = RK370XE_VQ_SetImageDPI,
    .setPixelDataSize = RK370_VQ_PixelDataSize,
    .getPixelDataSize = RK370_VQ_GetPixelDataSize,
    .setLineNumber = RK370XE_VQ_SetLineNumber,
    .getLineNumber = RK370XE_VQ_GetLineNumber,
    // The RK350's print on the RK370XE's own geometry and state.
    .tphPrint = RK370XE_VQ_TPHPrint,
    .tphPrintA4 = RK370XE_VQ_TPHPrintA4,
    // The export stores from the first column.
    .tphSaveData = [](const char* path, uint32_t mode) {
        // The table's signature has no column, so the adapter supplies 0; the mode goes on as the
        // image number, where 0 selects the ROM image and any other value the RAM image.
        return RK370XE_VQ_TPHSaveData(path, mode, 0);
    },
    .scan = RK370XE_VQ_Scan,
    .scanBuf = RK370_VQ_ScanBuf,
    .tphScanBuf = [](void* image, int printImage, int length, int value) {
        // The untyped pointer must really point to a ScanImage, as nothing checks it here. The int
        // arguments keep their bits as unsigned values, so -1 arrives as 4294967295.
        return RK370XE_VQ_TphScanBuf(static_cast<ScanImage*>(image),
                                     static_cast<uint32_t>(printImage),
                                     static_cast<uint32_t>(length), static_cast<uint32_t>(value));
    },
    .eject = RK370XE_VQ_Eject,
    .reject = RK370XE_VQ_Reject,
};

}  // namespace tolmarix::rk370xe
