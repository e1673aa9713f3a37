// Every member of the operations table, in its order, for the tests that go over all of them.
#pragma once

#include "core/model_operations.h"

// X(member) for each operation member (the version text aside).
#define TOLMARIX_EACH_OPERATION(X) \
    X(deviceOpen) X(deviceClose) X(getStatus) X(getIRSensorStatus) X(setUsbCheck) \
    X(setUsbCheckOption) X(setAdcConfig) X(getAdcConfig) X(setAdcParam0) X(getAdcParam0) \
    X(setAdcParam1) X(getAdcParam1) X(setAdcParam2) X(getAdcParam2) X(setColorAdcParam) \
    X(getColorAdcParam) X(setThresholdColor) X(getThresholdColor) X(setLedBright) \
    X(setColorLedBright) X(getColorLedBright) X(ledOn) X(ledOff) X(setMotorSpeed) X(setMotorDir) \
    X(getMotorDir) X(setPaperOutSpeed) X(setScanEjectSpeedandDir) X(calibration) X(calibration2) \
    X(calibrationNew) X(irSensorCalibration) X(dcMotorCalibartion) X(useSensitivity) \
    X(setSensitivity) X(setUserSensitivity) X(getUserSensitivity) X(saveBMP) X(saveBMP16) \
    X(firmwareUpdate) X(getSerial) X(setSerial) X(setImageDPI) X(setPixelDataSize) \
    X(getPixelDataSize) X(setLineNumber) X(getLineNumber) X(setScanColor) X(getScanColor) \
    X(setGrayOption0) X(setGrayOption1) X(setGrayOption2) X(getGrayOption) X(cropOption) \
    X(deskewOption) X(getDeskewImage) X(deskewFile) X(tphMove) X(setTPHMoveSpeed) X(tphPrint) \
    X(tphPrintA4) X(tphPrintDirection) X(tphSaveData) X(tphSaveRAMBuf) X(scan) X(scanBuf) \
    X(scanSelect) X(scanSelectBuf) X(scanSelectBuf16) X(readScan) X(readScanEndStatus) \
    X(readScanSelectImage) X(scanPaperEject) X(tphScanBuf) X(eject) X(reject) X(ejectLength) \
    X(rejectLength) X(setUseHold) X(getUseHold) X(setHoldEjectSleepTime)

namespace tolmarix::testing {

#define TOLMARIX_COUNT_ONE(member) +1
inline constexpr int kOperationCount = 0 TOLMARIX_EACH_OPERATION(TOLMARIX_COUNT_ONE);
#undef TOLMARIX_COUNT_ONE
// A member added to the table but not to the list above shows here.
static_assert(sizeof(ModelOperations) == (kOperationCount + 1) * sizeof(void*));

}  // namespace tolmarix::testing
