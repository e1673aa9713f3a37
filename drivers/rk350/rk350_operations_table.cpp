// The RK350's operations table (model code 1).
#include "drivers/rk350/rk350_entries.h"

namespace tolmarix::rk350 {

// Every entry is fixed at compile time, so the table can be read while other static objects are
// still being set up. Designated initializers must stay in the order in which ModelOperations
// declares its members. Where a slot's signature matches the RK350 entry, the function goes in
// directly; otherwise a captureless lambda, which converts to a plain function pointer, drops or
// casts the arguments.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_RK350.A.14",
    .deviceOpen = RK350_VQ_DeviceOpen,
    .getStatus = RK350_VQ_GetStatus,
    .setAdcConfig = RK350_VQ_SetAdcConfig,
    .getAdcConfig = RK350_VQ_GetAdcConfig,
    .setAdcParam0 = RK350_VQ_SetAdcParam0,
    .getAdcParam0 = RK350_VQ_GetAdcParam0,
    .setAdcParam1 = RK350_VQ_SetAdcParam1,
    .getAdcParam1 = RK350_VQ_GetAdcParam1,
    .setAdcParam2 = RK350_VQ_SetAdcParam2,
    .getAdcParam2 = RK350_VQ_GetAdcParam2,
    .setLedBright = RK350_VQ_SetLedBright,
    .ledOn = RK350_VQ_LEDOn,
    .ledOff = RK350_VQ_LEDOff,
    .setMotorDir = RK350_VQ_SetMotorDir,
    .getMotorDir = RK350_VQ_GetMotorDir,
    .setPaperOutSpeed = RK350_VQ_SetPaperOutSpeed,
    .setScanEjectSpeedandDir = RK350_VQ_SetScanEjectSpeedandDir,
    .calibration = [](uint32_t) { return RK350_VQ_Calibration(); },  // both sides
    .firmwareUpdate = RK350_VQ_FirmwareUpdate,
    .getSerial = RK350_VQ_GetSerial,
    .setSerial = RK350_VQ_SetSerial,
    .setImageDPI = RK350_VQ_SetImageDPI,
    .setPixelDataSize = RK350_VQ_PixelDataSize,
    .getPixelDataSize = RK350_VQ_GetPixelDataSize,
    .setLineNumber = RK350_VQ_SetLineNumber,
    .getLineNumber = RK350_VQ_GetLineNumber,
    .cropOption = RK350_VQ_CropOption,
    .tphPrint = RK350_VQ_TPHPrint,
    // The A4 print is the ordinary print at the position; mode and flag are not used.
    .tphPrintA4 = [](uint32_t image, uint32_t position, uint32_t, uint32_t) {
        // The position travels as the print's `length`, so it ends up as the print request's
        // wIndex, and the print runs in the forward direction with its sheet checks.
        return RK350_VQ_TPHPrint(image, position);
    },
    .tphPrintDirection = RK350_VQ_TPHPrintDirection,
    .tphSaveData = [](const char* path, uint32_t mode) {
        // The cast keeps the bits: a mode above 0x7FFFFFFF reaches the entry as a negative number.
        return RK350_VQ_TPHSaveData(path, static_cast<int>(mode));
    },
    .tphSaveRAMBuf = RK350_VQ_TPHSaveRAMBuf,
    .scan = RK350_VQ_Scan,
    .scanBuf = RK350_VQ_ScanBuf,
    .scanSelect = [](const char* path1, const char* path2, uint32_t mode) {
        return RK350_VQ_ScanSelect(path1, path2, static_cast<int>(mode));
    },
    .scanSelectBuf = [](ScanImage* image1, ScanImage* image2, uint32_t mode) {
        return RK350_VQ_ScanSelectBuf(image1, image2, static_cast<int>(mode));
    },
    .tphScanBuf = [](void* image, int printImage, int length, int value) {
        // The untyped pointer must point to a ScanImage, as the cast checks nothing. Negative
        // numbers wrap: a length of -1 goes in as 0xFFFFFFFF, which PrintAndScan turns back into
        // -1 before it corrects the length to 0.
        return RK350_VQ_TphScanBuf(static_cast<ScanImage*>(image), static_cast<uint32_t>(printImage),
                                   static_cast<uint32_t>(length), static_cast<uint32_t>(value));
    },
    .eject = RK350_VQ_Eject,
    .reject = RK350_VQ_Reject,
    .ejectLength = RK350_VQ_EjectLength,
    .rejectLength = RK350_VQ_RejectLength,
};

}  // namespace tolmarix::rk350
