// The RK220G's operations table (model code 5).
#include "core/bmp_writer.h"
#include "drivers/rk220g/rk220g_entries.h"

namespace tolmarix::rk220g {

// Binds the model-independent operations to this driver's entries. Captureless lambdas stand in
// where arguments need casting, fixing or choosing: motor speed and DPI go from uint32_t to int,
// so 4294967295 arrives as -1. The designated initialisers must keep the declaration order of
// ModelOperations. constinit guarantees that the table is ready before any dynamic initialisation
// runs. The version text is spelled out again in RK220G_VQ_GetLibVer, so the two have to change
// together.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_RK220.G.0",
    .deviceOpen = RK220G_VQ_DeviceOpen,
    .getStatus = RK220G_VQ_GetStatus,
    .getIRSensorStatus = RK220G_VQ_GetIRSensorStatus,
    .setAdcConfig = RK220G_VQ_SetAdcConfig,
    .getAdcConfig = RK220G_VQ_GetAdcConfig,
    .setAdcParam0 = RK220G_VQ_SetAdcParam0,
    .getAdcParam0 = RK220G_VQ_GetAdcParam0,
    .setAdcParam1 = RK220G_VQ_SetAdcParam1,
    .getAdcParam1 = RK220G_VQ_GetAdcParam1,
    .setLedBright = RK220G_VQ_SetLedBright,
    .ledOn = RK220G_VQ_LEDOn,
    .ledOff = RK220G_VQ_LEDOff,
    .setMotorSpeed = [](uint32_t speed) { return RK220G_VQ_SetMotorSpeed(static_cast<int>(speed)); },
    .setMotorDir = RK220G_VQ_SetMotorDir,
    .getMotorDir = RK220G_VQ_GetMotorDir,
    .calibration = RK220G_VQ_Calibration,
    // Kind 0 is the ordinary calibration, any other the grey-option calibration.
    .calibration2 = [](uint32_t side, uint32_t kind) {
        // An unknown kind is not refused: 2 or 7 runs the same calibration as 1. The side code is
        // passed on unchecked, and the chosen calibration judges it.
        return kind == 0 ? RK220G_VQ_Calibration(side) : RK220G_VQ_Calibration2(side);
    },
    .irSensorCalibration = RK220G_VQ_IRSensorCalibration,
    .useSensitivity = RK220G_VQ_UseSensitivity,
    .setSensitivity = RK220G_VQ_SetSensitivity,
    .setUserSensitivity = RK220G_VQ_SetUserSensitivity,
    .getUserSensitivity = RK220G_VQ_GetUserSensitivity,
    // Both sides of a scan are in one record: the file holds the pages the caller names.
    .saveBMP = [](const char* path, ScanImage* image, uint32_t pages) {
        return SaveBmp(path, image, pages);
    },
    .firmwareUpdate = RK220G_VQ_FirmwareUpdate,
    .getSerial = RK220G_VQ_GetSerial,
    .setSerial = RK220G_VQ_SetSerial,
    .setImageDPI = [](uint32_t dpi) { return RK220G_VQ_SetImageDPI(static_cast<int>(dpi)); },
    .setPixelDataSize = RK220G_VQ_SetPixelDataSize,
    .getPixelDataSize = RK220G_VQ_GetPixelDataSize,
    .setLineNumber = RK220G_VQ_SetLineNumber,
    .getLineNumber = RK220G_VQ_GetLineNumber,
    .setGrayOption0 = RK220G_VQ_SetGrayOption0,
    .setGrayOption1 = RK220G_VQ_SetGrayOption1,
    .setGrayOption2 = RK220G_VQ_SetGrayOption2,
    // The caller's words receive the option block's bytes.
    .getGrayOption = [](uint32_t* block) {
        // The nine bytes land in memory order, not one per word: block[0] takes bytes 0 to 3,
        // block[1] bytes 4 to 7 and block[2] only byte 8. The caller therefore needs room for
        // three words, and the rest of the third keeps what it held.
        return RK220G_VQ_GetGrayOption(reinterpret_cast<uint8_t*>(block));
    },
    .tphMove = RK220G_VQ_TPHMove,
    .setTPHMoveSpeed = RK220G_VQ_SetTPHMoveSpeed,
    .tphPrint = RK220G_VQ_TPHPrint,
    .tphPrintDirection = RK220G_VQ_TPHPrintDirection,
    .tphSaveData = RK220G_VQ_TPHSaveData,
    .tphSaveRAMBuf = RK220G_VQ_TPHSaveRAMBuf,
    // The exports' scans are the first of a sheet, with no flags.
    .scan = [](const char* path) { return RK220G_VQ_Scan(path, 0, 0); },
    .scanBuf = [](ScanImage* image) { return RK220G_VQ_ScanBuf(image, 0, 0); },
    .scanSelect = RK220G_VQ_ScanSelect,
    .scanSelectBuf = RK220G_VQ_ScanSelectBuf,
    .readScan = RK220G_VQ_ReadScan,
    .readScanEndStatus = RK220G_VQ_ReadScanEndStatus,
    .readScanSelectImage = RK220G_VQ_ReadScanSelectImage,
    .eject = RK220G_VQ_Eject,
    .reject = RK220G_VQ_Reject,
};

}  // namespace tolmarix::rk220g
