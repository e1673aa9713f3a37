// The PTW5's operations table (model code 7).
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

// Maps model operations to the PTW5's entries. An entry is named directly where its signature fits
// the slot and wrapped in a captureless lambda, which converts to a plain function pointer, where
// a type or parameter differs. constinit has the table filled at compile time, so code in other
// static initialisers can already read it. A slot not named here keeps its default.
constinit const ModelOperations kOperations = {
    .version = "Tolmarix_PTW5.B.0",
    .deviceOpen = PTW5_VQ_DeviceOpen,
    .getStatus = PTW5_VQ_GetStatus,
    .setAdcConfig = PTW5_VQ_SetAdcConfig,
    .getAdcConfig = PTW5_VQ_GetAdcConfig,
    .setAdcParam0 = PTW5_VQ_SetAdcParam0,
    .getAdcParam0 = PTW5_VQ_GetAdcParam0,
    .setAdcParam1 = PTW5_VQ_SetAdcParam1,
    .getAdcParam1 = PTW5_VQ_GetAdcParam1,
    .setLedBright = PTW5_VQ_SetLedBright,
    .ledOn = PTW5_VQ_LEDOn,
    .ledOff = PTW5_VQ_LEDOff,
    .setMotorDir = PTW5_VQ_SetMotorDir,
    .getMotorDir = PTW5_VQ_GetMotorDir,
    .calibration = [](uint32_t) { return PTW5_VQ_Calibration(); },  // both sides
    .calibrationNew = PTW5_VQ_CalibrationNew,
    .firmwareUpdate = PTW5_VQ_FirmwareUpdate,
    .getSerial = PTW5_VQ_GetSerial,
    .setSerial = PTW5_VQ_SetSerial,
    // The driver takes the size signed; it is the same 32-bit value.
    .setPixelDataSize = [](uint32_t size) {
        // A size of 0x80000000 or more arrives as a negative number, 0xFFFFFFFF as -1; no range is
        // tested here.
        return PTW5_VQ_SetPixelDataSize(static_cast<int32_t>(size));
    },
    .getPixelDataSize = [](uint32_t* size) {
        // The entry gets the caller's own pointer; C++ allows access to an object through the
        // signed counterpart of its type.
        return PTW5_VQ_GetPixelDataSize(reinterpret_cast<int32_t*>(size));
    },
    .setLineNumber = PTW5_VQ_SetLineNumber,
    .getLineNumber = PTW5_VQ_GetLineNumber,
    .tphPrint = PTW5_VQ_TPHPrint,
    .tphPrintDirection = PTW5_VQ_TPHPrintDirection,
    // Two stores, one per image number; no other number.
    .tphSaveData = [](const char* path, uint32_t mode) {
        // Tested first because the choice below would send any number but 0 to the RAM image.
        if (mode != 0 && mode != 1) return static_cast<int>(TOLMARIX_OUT_OF_RANGE);
        return mode == 0 ? PTW5_SaveTPHImage0(path) : PTW5_SaveTPHImage1(path);
    },
    .scan = PTW5_VQ_Scan,
    .scanBuf = PTW5_VQ_ScanBuf,
    .scanSelect = PTW5_VQ_ScanSelect,
    .scanSelectBuf = PTW5_VQ_ScanSelectBuf,
    // The driver takes the three values signed, as they arrive.
    .scanPaperEject = [](uint32_t first, uint32_t direction, uint32_t speed) {
        return PTW5_VQ_ScanPaperEject(static_cast<int32_t>(first), static_cast<int32_t>(direction),
                                      static_cast<int32_t>(speed));
    },
    .eject = [](uint32_t) { return PTW5_VQ_Eject(); },
    .reject = [](uint32_t) { return PTW5_VQ_Reject(); },
    .setUseHold = PTW5_VQ_SetUseHold,
};

}  // namespace tolmarix::ptw5
