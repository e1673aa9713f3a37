// The RK220's operations table (model code 2).
#include "core/bmp_writer.h"
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

// Designated initializers must follow the member order of ModelOperations, so a new entry goes
// where its member stands there, and a member left out takes its default. `constinit` makes the
// compiler refuse an initializer that needs run-time code, so the table is complete before any
// dynamic initialization runs. The lambdas capture nothing, which lets them convert to plain
// function pointers; they adapt entries whose parameters differ, as `setImageDPI` does by casting
// to int. The version text is the one RK220_VQ_GetLibVer returns, so both change together.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_RK220.B.7",
    .deviceOpen = RK220_VQ_DeviceOpen,
    .getStatus = RK220_VQ_GetStatus,
    .getIRSensorStatus = RK220_VQ_GetIRSensorStatus,
    .setAdcConfig = RK220_VQ_SetAdcConfig,
    .getAdcConfig = RK220_VQ_GetAdcConfig,
    .setAdcParam0 = RK220_VQ_SetAdcParam0,
    .getAdcParam0 = RK220_VQ_GetAdcParam0,
    .setAdcParam1 = RK220_VQ_SetAdcParam1,
    .getAdcParam1 = RK220_VQ_GetAdcParam1,
    .setLedBright = RK220_VQ_SetLedBright,
    .ledOn = RK220_VQ_LEDOn,
    .ledOff = RK220_VQ_LEDOff,
    .setMotorDir = RK220_VQ_SetMotorDir,
    .getMotorDir = RK220_VQ_GetMotorDir,
    .calibration = RK220_VQ_Calibration,
    .irSensorCalibration = RK220_VQ_IRSensorCalibration,
    .useSensitivity = RK220_VQ_UseSensitivity,
    .setSensitivity = RK220_VQ_SetSensitivity,
    .setUserSensitivity = RK220_VQ_SetUserSensitivity,
    .getUserSensitivity = RK220_VQ_GetUserSensitivity,
    // Both sides of a scan are in one record: the file holds the pages the caller names.
    .saveBMP = [](const char* path, ScanImage* image, uint32_t pages) {
        // No driver state enters here: the three arguments go to the core writer as they are, and
        // its answer comes back unchanged.
        return SaveBmp(path, image, pages);
    },
    .firmwareUpdate = RK220_VQ_FirmwareUpdate,
    .getSerial = RK220_VQ_GetSerial,
    .setSerial = RK220_VQ_SetSerial,
    .setImageDPI = [](uint32_t dpi) { return RK220_VQ_SetImageDPI(static_cast<int>(dpi)); },
    .setPixelDataSize = RK220_VQ_SetPixelDataSize,
    .getPixelDataSize = RK220_VQ_GetPixelDataSize,
    .setLineNumber = RK220_VQ_SetLineNumber,
    .getLineNumber = RK220_VQ_GetLineNumber,
    .tphMove = RK220_VQ_TPHMove,
    .setTPHMoveSpeed = RK220_VQ_SetTPHMoveSpeed,
    .tphPrint = RK220_VQ_TPHPrint,
    .tphSaveData = RK220_VQ_TPHSaveData,
    .tphSaveRAMBuf = RK220_VQ_TPHSaveRAMBuf,
    // The exports' scans are the first of a sheet, with no flags.
    .scan = [](const char* path) { return RK220_VQ_Scan(path, 0, 0); },
    .scanBuf = [](ScanImage* image) { return RK220_VQ_ScanBuf(image, 0, 0); },
    .scanSelect = RK220_VQ_ScanSelect,
    .scanSelectBuf = RK220_VQ_ScanSelectBuf,
    .readScan = RK220_VQ_ReadScan,
    .readScanEndStatus = RK220_VQ_ReadScanEndStatus,
    .readScanSelectImage = RK220_VQ_ReadScanSelectImage,
    .eject = RK220_VQ_Eject,
    .reject = RK220_VQ_Reject,
};

}  // namespace tolmarix::rk220
