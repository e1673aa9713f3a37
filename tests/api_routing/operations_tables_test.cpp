// The models' own operations tables: which members each model serves and with which entry, and
// the members that adapt an entry (fixed extra arguments, signedness, a choice between entries),
// checked through the simulated scanner against the entry called as the adaptation says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "api/operations_lookup.h"
#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_state.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "sim/firmware/command_set1_firmware.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "tests/api/scanner_fixture.h"
#include "tests/api_routing/operation_members.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::IsEmpty;
using Holds = std::function<bool(const ModelOperations&)>;

// The member is the entry itself: the same signature (or this does not compile) and address.
template <class F>
Holds Is(F ModelOperations::*member, F entry) {
    // Both the member pointer and the entry are captured by value, so the predicate can be stored
    // in kModelTables and run later against whichever table OperationsFor returns. The comparison
    // is of addresses: a wrapper that behaves exactly like the entry would still fail here and
    // belongs under ADAPTED instead.
    return [=](const ModelOperations& o) { return o.*member == entry; };
}
// The member is a function of the table that adapts the entry (see AdaptedMemberTest).
template <class F>
Holds Adapts(F ModelOperations::*member) {
    // This proves only that the slot is filled. It would pass for any function of the right type,
    // so each ADAPTED member relies on a case in kAdapted to pin down what the function does.
    return [=](const ModelOperations& o) { return o.*member != nullptr; };
}

// One expectation about one slot of a model's table: the name is used to find the slot in
// kMembers, and the predicate then judges its content.
struct Served {
    const char* member;
    // Erases the slot's function type. The slots have many different signatures, and only behind
    // this common type can they share one vector.
    Holds holds;
};
// The name text and the member pointer come from the same macro argument, so they cannot drift
// apart, and a misspelt member does not compile. The text has to match the spelling in
// TOLMARIX_EACH_OPERATION, because the table test joins the two lists by string.
#define DIRECT(member, entry) Served{#member, Is(&ModelOperations::member, &entry)}
// For members whose exported signature differs from the entry's, or whose function picks between
// entries. DIRECT could not be used where the types differ, since Is needs one type F for both of
// its arguments.
#define ADAPTED(member) Served{#member, Adapts(&ModelOperations::member)}

// The expected content of one model's operations table. The order inside served is free because
// members are looked up by name; if a name were listed twice, the later line would be the one
// checked.
struct ModelTable {
    // The model code given to OperationsFor, not the byte the scanner reports. RK350 is 1 here but
    // is opened with 0xF1 in kAdapted.
    int model;
    std::vector<Served> served;  // every other member is null
};

// Codes 0 and 6 have no row on purpose of the test below: a code without a row is expected to give
// a table with nothing in it. Entries do not have to come from the model's own namespace. The A6
// row takes setAdcConfig and calibrationNew from ptw5, and the check by address makes that sharing
// part of the expectation. When a model gains, loses or swaps an entry, its row has to change with
// it.
const ModelTable kModelTables[] = {
    {1, // RK350
     {DIRECT(deviceOpen, rk350::RK350_VQ_DeviceOpen),
      DIRECT(getStatus, rk350::RK350_VQ_GetStatus),
      DIRECT(setAdcConfig, rk350::RK350_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, rk350::RK350_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, rk350::RK350_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, rk350::RK350_VQ_GetAdcParam0),
      DIRECT(setAdcParam1, rk350::RK350_VQ_SetAdcParam1),
      DIRECT(getAdcParam1, rk350::RK350_VQ_GetAdcParam1),
      DIRECT(setAdcParam2, rk350::RK350_VQ_SetAdcParam2),
      DIRECT(getAdcParam2, rk350::RK350_VQ_GetAdcParam2),
      DIRECT(setLedBright, rk350::RK350_VQ_SetLedBright),
      DIRECT(ledOn, rk350::RK350_VQ_LEDOn),
      DIRECT(ledOff, rk350::RK350_VQ_LEDOff),
      DIRECT(setMotorDir, rk350::RK350_VQ_SetMotorDir),
      DIRECT(getMotorDir, rk350::RK350_VQ_GetMotorDir),
      DIRECT(setPaperOutSpeed, rk350::RK350_VQ_SetPaperOutSpeed),
      DIRECT(setScanEjectSpeedandDir, rk350::RK350_VQ_SetScanEjectSpeedandDir),
      ADAPTED(calibration),
      DIRECT(firmwareUpdate, rk350::RK350_VQ_FirmwareUpdate),
      DIRECT(getSerial, rk350::RK350_VQ_GetSerial),
      DIRECT(setSerial, rk350::RK350_VQ_SetSerial),
      DIRECT(setImageDPI, rk350::RK350_VQ_SetImageDPI),
      DIRECT(setPixelDataSize, rk350::RK350_VQ_PixelDataSize),
      DIRECT(getPixelDataSize, rk350::RK350_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, rk350::RK350_VQ_SetLineNumber),
      DIRECT(getLineNumber, rk350::RK350_VQ_GetLineNumber),
      DIRECT(cropOption, rk350::RK350_VQ_CropOption),
      DIRECT(tphPrint, rk350::RK350_VQ_TPHPrint),
      ADAPTED(tphPrintA4),
      DIRECT(tphPrintDirection, rk350::RK350_VQ_TPHPrintDirection),
      ADAPTED(tphSaveData),
      DIRECT(tphSaveRAMBuf, rk350::RK350_VQ_TPHSaveRAMBuf),
      DIRECT(scan, rk350::RK350_VQ_Scan),
      DIRECT(scanBuf, rk350::RK350_VQ_ScanBuf),
      ADAPTED(scanSelect),
      ADAPTED(scanSelectBuf),
      ADAPTED(tphScanBuf),
      DIRECT(eject, rk350::RK350_VQ_Eject),
      DIRECT(reject, rk350::RK350_VQ_Reject),
      DIRECT(ejectLength, rk350::RK350_VQ_EjectLength),
      DIRECT(rejectLength, rk350::RK350_VQ_RejectLength)}},
    {2, // RK220
     {DIRECT(deviceOpen, rk220::RK220_VQ_DeviceOpen),
      DIRECT(getStatus, rk220::RK220_VQ_GetStatus),
      DIRECT(getIRSensorStatus, rk220::RK220_VQ_GetIRSensorStatus),
      DIRECT(setAdcConfig, rk220::RK220_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, rk220::RK220_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, rk220::RK220_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, rk220::RK220_VQ_GetAdcParam0),
      DIRECT(setAdcParam1, rk220::RK220_VQ_SetAdcParam1),
      DIRECT(getAdcParam1, rk220::RK220_VQ_GetAdcParam1),
      DIRECT(setLedBright, rk220::RK220_VQ_SetLedBright),
      DIRECT(ledOn, rk220::RK220_VQ_LEDOn),
      DIRECT(ledOff, rk220::RK220_VQ_LEDOff),
      DIRECT(setMotorDir, rk220::RK220_VQ_SetMotorDir),
      DIRECT(getMotorDir, rk220::RK220_VQ_GetMotorDir),
      DIRECT(calibration, rk220::RK220_VQ_Calibration),
      DIRECT(irSensorCalibration, rk220::RK220_VQ_IRSensorCalibration),
      DIRECT(useSensitivity, rk220::RK220_VQ_UseSensitivity),
      DIRECT(setSensitivity, rk220::RK220_VQ_SetSensitivity),
      DIRECT(setUserSensitivity, rk220::RK220_VQ_SetUserSensitivity),
      DIRECT(getUserSensitivity, rk220::RK220_VQ_GetUserSensitivity),
      ADAPTED(saveBMP),
      DIRECT(firmwareUpdate, rk220::RK220_VQ_FirmwareUpdate),
      DIRECT(getSerial, rk220::RK220_VQ_GetSerial),
      DIRECT(setSerial, rk220::RK220_VQ_SetSerial),
      ADAPTED(setImageDPI),
      DIRECT(setPixelDataSize, rk220::RK220_VQ_SetPixelDataSize),
      DIRECT(getPixelDataSize, rk220::RK220_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, rk220::RK220_VQ_SetLineNumber),
      DIRECT(getLineNumber, rk220::RK220_VQ_GetLineNumber),
      DIRECT(tphMove, rk220::RK220_VQ_TPHMove),
      DIRECT(setTPHMoveSpeed, rk220::RK220_VQ_SetTPHMoveSpeed),
      DIRECT(tphPrint, rk220::RK220_VQ_TPHPrint),
      DIRECT(tphSaveData, rk220::RK220_VQ_TPHSaveData),
      DIRECT(tphSaveRAMBuf, rk220::RK220_VQ_TPHSaveRAMBuf),
      ADAPTED(scan),
      ADAPTED(scanBuf),
      DIRECT(scanSelect, rk220::RK220_VQ_ScanSelect),
      DIRECT(scanSelectBuf, rk220::RK220_VQ_ScanSelectBuf),
      DIRECT(readScan, rk220::RK220_VQ_ReadScan),
      DIRECT(readScanEndStatus, rk220::RK220_VQ_ReadScanEndStatus),
      DIRECT(readScanSelectImage, rk220::RK220_VQ_ReadScanSelectImage),
      DIRECT(eject, rk220::RK220_VQ_Eject),
      DIRECT(reject, rk220::RK220_VQ_Reject)}},
    {3, // RK370XE
     {DIRECT(deviceOpen, rk370xe::RK370XE_VQ_DeviceOpen),
      DIRECT(getStatus, rk370xe::RK370XE_VQ_GetStatus),
      DIRECT(setAdcConfig, rk370xe::RK370XE_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, rk370xe::RK370XE_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, rk370xe::RK370XE_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, rk370xe::RK370XE_VQ_GetAdcParam0),
      DIRECT(setAdcParam1, rk370xe::RK370XE_VQ_SetAdcParam1),
      DIRECT(getAdcParam1, rk370xe::RK370XE_VQ_GetAdcParam1),
      DIRECT(setAdcParam2, rk370xe::RK370XE_VQ_SetAdcParam2),
      DIRECT(getAdcParam2, rk370xe::RK370XE_VQ_GetAdcParam2),
      DIRECT(setLedBright, rk370xe::RK370XE_VQ_SetLedBright),
      DIRECT(ledOn, rk370xe::RK370XE_VQ_LEDOn),
      DIRECT(ledOff, rk370xe::RK370XE_VQ_LEDOff),
      DIRECT(setMotorDir, rk370xe::RK370XE_VQ_SetMotorDir),
      DIRECT(getMotorDir, rk370xe::RK370XE_VQ_GetMotorDir),
      ADAPTED(calibration),
      DIRECT(dcMotorCalibartion, rk370xe::RK370XE_VQ_DcMotorCalibartion),
      DIRECT(firmwareUpdate, rk370xe::RK370XE_VQ_FirmwareUpdate),
      DIRECT(getSerial, rk370xe::RK370XE_VQ_GetSerial),
      DIRECT(setSerial, rk370xe::RK370XE_VQ_SetSerial),
      DIRECT(setImageDPI, rk370xe::RK370XE_VQ_SetImageDPI),
      DIRECT(setPixelDataSize, rk370xe::RK370_VQ_PixelDataSize),
      DIRECT(getPixelDataSize, rk370xe::RK370_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, rk370xe::RK370XE_VQ_SetLineNumber),
      DIRECT(getLineNumber, rk370xe::RK370XE_VQ_GetLineNumber),
      DIRECT(tphPrint, rk370xe::RK370XE_VQ_TPHPrint),
      DIRECT(tphPrintA4, rk370xe::RK370XE_VQ_TPHPrintA4),
      ADAPTED(tphSaveData),
      DIRECT(scan, rk370xe::RK370XE_VQ_Scan),
      DIRECT(scanBuf, rk370xe::RK370_VQ_ScanBuf),
      ADAPTED(tphScanBuf),
      DIRECT(eject, rk370xe::RK370XE_VQ_Eject),
      DIRECT(reject, rk370xe::RK370XE_VQ_Reject)}},
    {4, // RK220K
     {DIRECT(deviceOpen, rk220k::RK220K_VQ_DeviceOpen),
      DIRECT(deviceClose, rk220k::RK220K_VQ_DeviceClose),
      DIRECT(getStatus, rk220k::RK220K_VQ_GetStatus),
      DIRECT(setUsbCheck, rk220k::RK220K_VQ_SetUsbCheck),
      DIRECT(setUsbCheckOption, rk220k::RK220K_VQ_SetUsbCheckOption),
      DIRECT(setColorAdcParam, rk220k::RK220K_VQ_SetColorAdcParam),
      DIRECT(getColorAdcParam, rk220k::RK220K_VQ_GetColorAdcParam),
      DIRECT(setThresholdColor, rk220k::RK220K_VQ_SetThresholdColor),
      DIRECT(getThresholdColor, rk220k::RK220K_VQ_GetThresholdColor),
      DIRECT(setColorLedBright, rk220k::RK220K_VQ_SetColorLedBright),
      DIRECT(getColorLedBright, rk220k::RK220K_VQ_GetColorLedBright),
      DIRECT(setMotorDir, rk220k::RK220K_VQ_SetMotorDir),
      DIRECT(getMotorDir, rk220k::RK220K_VQ_GetMotorDir),
      DIRECT(setScanEjectSpeedandDir, rk220k::RK220K_VQ_SetScanEjectSpeedandDir),
      DIRECT(calibration, rk220k::RK220K_VQ_Calibration),
      ADAPTED(saveBMP),
      ADAPTED(saveBMP16),
      DIRECT(firmwareUpdate, rk220k::RK220K_VQ_FirmwareUpdate),
      DIRECT(getSerial, rk220k::RK220K_VQ_GetSerial),
      DIRECT(setSerial, rk220k::RK220K_VQ_SetSerial),
      DIRECT(setImageDPI, rk220k::RK220K_VQ_SetImageDPI),
      DIRECT(setPixelDataSize, rk220k::RK220K_VQ_SetPixelDataSize),
      DIRECT(getPixelDataSize, rk220k::RK220K_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, rk220k::RK220K_VQ_SetLineNumber),
      DIRECT(getLineNumber, rk220k::RK220K_VQ_GetLineNumber),
      ADAPTED(setScanColor),
      ADAPTED(getScanColor),
      DIRECT(deskewOption, rk220k::RK220K_VQ_DeskewOption),
      DIRECT(getDeskewImage, rk220k::RK220K_VQ_GetDeskewImage),
      DIRECT(deskewFile, rk220k::RK220K_VQ_DeskewFile),
      DIRECT(tphMove, rk220k::RK220K_VQ_TPHMove),
      ADAPTED(tphPrint),
      DIRECT(tphSaveData, rk220k::RK220K_VQ_TPHSaveData),
      DIRECT(scanBuf, rk220k::RK220K_VQ_ScanBuf),
      DIRECT(scanSelectBuf, rk220k::RK220K_VQ_ScanSelectBuf),
      DIRECT(scanSelectBuf16, rk220k::RK220K_VQ_ScanSelectBuf16),
      DIRECT(eject, rk220k::RK220K_VQ_Eject),
      DIRECT(reject, rk220k::RK220K_VQ_Reject),
      DIRECT(setHoldEjectSleepTime, rk220k::RK220K_VQ_SetHoldEjectSleepTime)}},
    {5, // RK220G
     {DIRECT(deviceOpen, rk220g::RK220G_VQ_DeviceOpen),
      DIRECT(getStatus, rk220g::RK220G_VQ_GetStatus),
      DIRECT(getIRSensorStatus, rk220g::RK220G_VQ_GetIRSensorStatus),
      DIRECT(setAdcConfig, rk220g::RK220G_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, rk220g::RK220G_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, rk220g::RK220G_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, rk220g::RK220G_VQ_GetAdcParam0),
      DIRECT(setAdcParam1, rk220g::RK220G_VQ_SetAdcParam1),
      DIRECT(getAdcParam1, rk220g::RK220G_VQ_GetAdcParam1),
      DIRECT(setLedBright, rk220g::RK220G_VQ_SetLedBright),
      DIRECT(ledOn, rk220g::RK220G_VQ_LEDOn),
      DIRECT(ledOff, rk220g::RK220G_VQ_LEDOff),
      ADAPTED(setMotorSpeed),
      DIRECT(setMotorDir, rk220g::RK220G_VQ_SetMotorDir),
      DIRECT(getMotorDir, rk220g::RK220G_VQ_GetMotorDir),
      DIRECT(calibration, rk220g::RK220G_VQ_Calibration),
      ADAPTED(calibration2),
      DIRECT(irSensorCalibration, rk220g::RK220G_VQ_IRSensorCalibration),
      DIRECT(useSensitivity, rk220g::RK220G_VQ_UseSensitivity),
      DIRECT(setSensitivity, rk220g::RK220G_VQ_SetSensitivity),
      DIRECT(setUserSensitivity, rk220g::RK220G_VQ_SetUserSensitivity),
      DIRECT(getUserSensitivity, rk220g::RK220G_VQ_GetUserSensitivity),
      ADAPTED(saveBMP),
      DIRECT(firmwareUpdate, rk220g::RK220G_VQ_FirmwareUpdate),
      DIRECT(getSerial, rk220g::RK220G_VQ_GetSerial),
      DIRECT(setSerial, rk220g::RK220G_VQ_SetSerial),
      ADAPTED(setImageDPI),
      DIRECT(setPixelDataSize, rk220g::RK220G_VQ_SetPixelDataSize),
      DIRECT(getPixelDataSize, rk220g::RK220G_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, rk220g::RK220G_VQ_SetLineNumber),
      DIRECT(getLineNumber, rk220g::RK220G_VQ_GetLineNumber),
      DIRECT(setGrayOption0, rk220g::RK220G_VQ_SetGrayOption0),
      DIRECT(setGrayOption1, rk220g::RK220G_VQ_SetGrayOption1),
      DIRECT(setGrayOption2, rk220g::RK220G_VQ_SetGrayOption2),
      ADAPTED(getGrayOption),
      DIRECT(tphMove, rk220g::RK220G_VQ_TPHMove),
      DIRECT(setTPHMoveSpeed, rk220g::RK220G_VQ_SetTPHMoveSpeed),
      DIRECT(tphPrint, rk220g::RK220G_VQ_TPHPrint),
      DIRECT(tphPrintDirection, rk220g::RK220G_VQ_TPHPrintDirection),
      DIRECT(tphSaveData, rk220g::RK220G_VQ_TPHSaveData),
      DIRECT(tphSaveRAMBuf, rk220g::RK220G_VQ_TPHSaveRAMBuf),
      ADAPTED(scan),
      ADAPTED(scanBuf),
      DIRECT(scanSelect, rk220g::RK220G_VQ_ScanSelect),
      DIRECT(scanSelectBuf, rk220g::RK220G_VQ_ScanSelectBuf),
      DIRECT(readScan, rk220g::RK220G_VQ_ReadScan),
      DIRECT(readScanEndStatus, rk220g::RK220G_VQ_ReadScanEndStatus),
      DIRECT(readScanSelectImage, rk220g::RK220G_VQ_ReadScanSelectImage),
      DIRECT(eject, rk220g::RK220G_VQ_Eject),
      DIRECT(reject, rk220g::RK220G_VQ_Reject)}},
    {7, // PTW5
     {DIRECT(deviceOpen, ptw5::PTW5_VQ_DeviceOpen),
      DIRECT(getStatus, ptw5::PTW5_VQ_GetStatus),
      DIRECT(setAdcConfig, ptw5::PTW5_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, ptw5::PTW5_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, ptw5::PTW5_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, ptw5::PTW5_VQ_GetAdcParam0),
      DIRECT(setAdcParam1, ptw5::PTW5_VQ_SetAdcParam1),
      DIRECT(getAdcParam1, ptw5::PTW5_VQ_GetAdcParam1),
      DIRECT(setLedBright, ptw5::PTW5_VQ_SetLedBright),
      DIRECT(ledOn, ptw5::PTW5_VQ_LEDOn),
      DIRECT(ledOff, ptw5::PTW5_VQ_LEDOff),
      DIRECT(setMotorDir, ptw5::PTW5_VQ_SetMotorDir),
      DIRECT(getMotorDir, ptw5::PTW5_VQ_GetMotorDir),
      ADAPTED(calibration),
      DIRECT(calibrationNew, ptw5::PTW5_VQ_CalibrationNew),
      DIRECT(firmwareUpdate, ptw5::PTW5_VQ_FirmwareUpdate),
      DIRECT(getSerial, ptw5::PTW5_VQ_GetSerial),
      DIRECT(setSerial, ptw5::PTW5_VQ_SetSerial),
      ADAPTED(setPixelDataSize),
      ADAPTED(getPixelDataSize),
      DIRECT(setLineNumber, ptw5::PTW5_VQ_SetLineNumber),
      DIRECT(getLineNumber, ptw5::PTW5_VQ_GetLineNumber),
      DIRECT(tphPrint, ptw5::PTW5_VQ_TPHPrint),
      DIRECT(tphPrintDirection, ptw5::PTW5_VQ_TPHPrintDirection),
      ADAPTED(tphSaveData),
      DIRECT(scan, ptw5::PTW5_VQ_Scan),
      DIRECT(scanBuf, ptw5::PTW5_VQ_ScanBuf),
      DIRECT(scanSelect, ptw5::PTW5_VQ_ScanSelect),
      DIRECT(scanSelectBuf, ptw5::PTW5_VQ_ScanSelectBuf),
      ADAPTED(scanPaperEject),
      ADAPTED(eject),
      ADAPTED(reject),
      DIRECT(setUseHold, ptw5::PTW5_VQ_SetUseHold)}},
    {8, // A6
     {DIRECT(deviceOpen, a6::A6_VQ_DeviceOpen),
      DIRECT(getStatus, a6::A6_VQ_GetStatus),
      DIRECT(setAdcConfig, ptw5::PTW5_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, a6::A6_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, a6::A6_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, a6::A6_VQ_GetAdcParam0),
      DIRECT(setAdcParam1, a6::A6_VQ_SetAdcParam1),
      DIRECT(getAdcParam1, a6::A6_VQ_GetAdcParam1),
      DIRECT(setLedBright, a6::A6_VQ_SetLedBright),
      DIRECT(ledOn, a6::A6_VQ_LEDOn),
      DIRECT(ledOff, a6::A6_VQ_LEDOff),
      DIRECT(setMotorDir, a6::A6_VQ_SetMotorDir),
      DIRECT(getMotorDir, a6::A6_VQ_GetMotorDir),
      DIRECT(calibration, a6::A6_VQ_Calibration),
      DIRECT(calibrationNew, ptw5::PTW5_VQ_CalibrationNew),
      ADAPTED(saveBMP),
      DIRECT(firmwareUpdate, a6::A6_VQ_FirmwareUpdate),
      DIRECT(getSerial, a6::A6_VQ_GetSerial),
      DIRECT(setSerial, a6::A6_VQ_SetSerial),
      ADAPTED(setPixelDataSize),
      ADAPTED(getPixelDataSize),
      DIRECT(setLineNumber, a6::A6_VQ_SetLineNumber),
      DIRECT(getLineNumber, a6::A6_VQ_GetLineNumber),
      DIRECT(tphPrint, a6::A6_VQ_TPHPrint),
      DIRECT(tphPrintDirection, a6::A6_VQ_TPHPrintDirection),
      ADAPTED(tphSaveData),
      DIRECT(scan, a6::A6_VQ_Scan),
      DIRECT(scanBuf, a6::A6_VQ_ScanBuf),
      DIRECT(scanSelect, a6::A6_VQ_ScanSelect),
      DIRECT(scanSelectBuf, a6::A6_VQ_ScanSelectBuf),
      ADAPTED(scanPaperEject),
      DIRECT(eject, a6::A6_VQ_Eject),
      DIRECT(reject, a6::A6_VQ_Reject),
      DIRECT(setUseHold, a6::A6_VQ_SetUseHold)}},
    {9, // LV800
     {DIRECT(deviceOpen, lv800::LV800_VQ_DeviceOpen),
      DIRECT(getStatus, lv800::LV800_VQ_GetStatus),
      DIRECT(setAdcConfig, lv800::LV800_VQ_SetAdcConfig),
      DIRECT(getAdcConfig, lv800::LV800_VQ_GetAdcConfig),
      DIRECT(setAdcParam0, lv800::LV800_VQ_SetAdcParam0),
      DIRECT(getAdcParam0, lv800::LV800_VQ_GetAdcParam0),
      DIRECT(setLedBright, lv800::LV800_VQ_SetLedBright),
      DIRECT(ledOn, lv800::LV800_VQ_LEDOn),
      DIRECT(ledOff, lv800::LV800_VQ_LEDOff),
      DIRECT(setMotorDir, lv800::LV800_VQ_SetMotorDir),
      DIRECT(getMotorDir, lv800::LV800_VQ_GetMotorDir),
      ADAPTED(calibration),
      DIRECT(firmwareUpdate, lv800::LV800_VQ_FirmwareUpdate),
      DIRECT(getSerial, lv800::LV800_VQ_GetSerial),
      DIRECT(setSerial, lv800::LV800_VQ_SetSerial),
      DIRECT(setImageDPI, lv800::LV800_VQ_SetImageDPI),
      DIRECT(setPixelDataSize, lv800::LV800_VQ_PixelDataSize),
      DIRECT(getPixelDataSize, lv800::LV800_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, lv800::LV800_VQ_SetLineNumber),
      DIRECT(getLineNumber, lv800::LV800_VQ_GetLineNumber),
      DIRECT(tphMove, lv800::LV800_VQ_TPHMove),
      ADAPTED(tphPrint),
      ADAPTED(tphSaveData),
      DIRECT(scan, lv800::LV800_VQ_Scan),
      DIRECT(scanBuf, lv800::LV800_VQ_ScanBuf),
      ADAPTED(scanSelect),
      ADAPTED(scanSelectBuf),
      DIRECT(eject, lv800::LV800_VQ_Eject),
      DIRECT(reject, lv800::LV800_VQ_Reject),
      DIRECT(setUseHold, lv800::LV800_VQ_Setg_UseHold_)}},
    {10, // LV800N
     {DIRECT(deviceOpen, lv800n::LV800N_VQ_DeviceOpen),
      DIRECT(getStatus, lv800n::LV800N_VQ_GetStatus),
      DIRECT(setAdcConfig, lv800n::LV800N_KM_SetAdcConfig),
      DIRECT(getAdcConfig, lv800n::LV800N_KM_GetAdcConfig),
      DIRECT(setAdcParam0, lv800n::LV800N_KM_SetAdcParam0),
      DIRECT(getAdcParam0, lv800n::LV800N_KM_GetAdcParam0),
      DIRECT(setLedBright, lv800n::LV800N_VQ_SetLedBright),
      DIRECT(ledOn, lv800n::LV800N_VQ_LEDOn),
      DIRECT(ledOff, lv800n::LV800N_VQ_LEDOff),
      ADAPTED(setMotorDir),
      DIRECT(getMotorDir, lv800n::LV800N_VQ_GetMotorDir),
      ADAPTED(calibration),
      DIRECT(firmwareUpdate, lv800n::LV800N_VQ_FirmwareUpdate),
      DIRECT(getSerial, lv800n::LV800N_VQ_GetSerial),
      DIRECT(setSerial, lv800n::LV800N_VQ_SetSerial),
      DIRECT(setPixelDataSize, lv800n::LV800N_VQ_PixelDataSize),
      DIRECT(getPixelDataSize, lv800n::LV800N_VQ_GetPixelDataSize),
      DIRECT(setLineNumber, lv800n::LV800N_VQ_SetLineNumber),
      DIRECT(getLineNumber, lv800n::LV800N_VQ_GetLineNumber),
      DIRECT(tphMove, lv800n::LV800N_VQ_TPHMove),
      ADAPTED(tphPrint),
      ADAPTED(tphSaveData),
      DIRECT(scan, lv800n::LV800N_VQ_Scan),
      DIRECT(scanBuf, lv800n::LV800N_VQ_ScanBuf),
      DIRECT(scanSelect, lv800n::LV800N_VQ_ScanSelect),
      DIRECT(scanSelectBuf, lv800n::LV800N_VQ_ScanSelectBuf),
      DIRECT(eject, lv800n::LV800N_EjectRaw),
      DIRECT(reject, lv800n::LV800N_RejectRaw),
      DIRECT(setUseHold, lv800n::LV800N_VQ_Setg_UseHold_),
      DIRECT(getUseHold, lv800n::LV800N_GetUseHold)}},
};

#undef DIRECT
#undef ADAPTED

// A slot seen without its type, so that one loop can go over slots of different signatures. It
// pairs the name used for the lookup in served with a test for null.
struct Member {
    const char* name;
    // A plain function pointer is enough, because the lambdas that fill it capture nothing and so
    // convert to one.
    bool (*isNull)(const ModelOperations&);
};
// The comma at the end belongs to the expansion: the X-macro puts nothing between its items, so
// each one has to bring its own separator. A trailing comma after the last item is allowed in a
// braced list.
#define TOLMARIX_MEMBER(m) Member{#m, [](const ModelOperations& o) { return o.m == nullptr; }},
// Holds every slot except the version text. The static_assert beside TOLMARIX_EACH_OPERATION ties
// that list to the size of ModelOperations, so a slot added to the struct cannot silently go
// unchecked here.
const Member kMembers[] = {TOLMARIX_EACH_OPERATION(TOLMARIX_MEMBER)};
#undef TOLMARIX_MEMBER

// Checks every pair of model code and member in both directions: a listed member must hold what
// its row says, and an unlisted one must be null. Only the tables are read; no scanner is opened
// and no entry is called.
TEST(ModelOperationsTable, EachModelServesItsMembersThroughItsEntriesAndNoOthers) {
    // Runs one step past the listed codes at either end. Of the thirteen codes tried, -1, 0, 6 and
    // 11 match no row, so they show what OperationsFor gives for a code without a model.
    for (int model = -1; model <= 11; ++model) {
        // Stays null for a code without a row, which turns every member below into one that must
        // be null.
        const ModelTable* expected = nullptr;
        for (const ModelTable& t : kModelTables)
            if (t.model == model) expected = &t;
        // Bound as a reference and read for codes without a model too, so OperationsFor has to
        // supply a table for any int, with null slots where nothing is served.
        const ModelOperations& operations = OperationsFor(model);
        // The outer walk is over all slots and not over the row, since walking the row alone would
        // never notice a slot that is filled but not listed.
        for (const Member& member : kMembers) {
            // All the checks share the two EXPECT lines below, so without this trace a failure
            // would not tell which model and which member it is about.
            SCOPED_TRACE(::testing::Message() << "model code " << model << ", " << member.name);
            // Null has two causes, a code without a row and a row that does not list this member,
            // and both lead to the same expectation.
            const Served* served = nullptr;
            if (expected != nullptr)
                for (const Served& s : expected->served)
                    if (std::string(s.member) == member.name) served = &s;
            // The comparison above is between std::string and text, not between two char pointers,
            // because equal literals need not share an address.
            if (served != nullptr) {
                // For a DIRECT line this compares the address with the entry; for an ADAPTED line
                // it only asks that the slot is not null.
                EXPECT_TRUE(served->holds(operations));
            } else {
                // A member newly served by a model fails here until it is added to that model's
                // row.
                EXPECT_TRUE(member.isNull(operations));
            }
        }
    }
}

// --- the adapted members ------------------------------------------------------------------------

struct Adapted {
    // Becomes the last part of the test's name, so it must be unique in kAdapted and made only of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Only the RK220 and RK220G cases give a minor other than 0: 0x10 with 0xE2 and 0x30 with
    // 0xE3.
    uint8_t major, minor;              // the scanner, and so the model code, it runs on
    // Takes no arguments: the lambda fixes them, so that Run can treat every export alike whatever
    // its signature. Results other than the answer go to the file-wide records that Run reads
    // afterwards.
    std::function<int()> viaExport;    // the export, through the model's table
    // States the adaptation in code: the arguments written here are the ones the export's function
    // has to pass on. It must write to the same file or records as viaExport, or the outcomes
    // would differ for that reason alone.
    std::function<int()> viaEntry;     // the entry, called as the adaptation must call it
    // Shapes the freshly opened scanner before the call (a sheet, a file to store), so that the
    // call runs as far as the device; none leaves it as opened.
    std::function<void(sim::CommandSetFirmware&)> prepare = {};
    // Reads back, after the call, what the driver keeps of the value instead of sending it.
    std::function<std::vector<int64_t>()> kept = {};
};

// GoogleTest prints the parameter of a failing case with this operator. Without it the struct
// would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const Adapted& c) { return os << c.name; }

// What a run leaves: the answer, the requests and pauses the device saw, the file written, the
// records filled, what the device's buffers and flash hold (a stored print image), and what the
// driver keeps.
struct Outcome {
    // The return value of the call, so two runs that leave the same traces but answer differently
    // still count as different.
    int answer;
    // In the order seen, so the same requests sent in another order make the outcomes unequal.
    std::vector<std::string> seen;
    // The bytes of g_file, or empty when the call wrote no such file.
    std::vector<uint8_t> file;
    // The output words in a fixed order: g_word, the three words of g_grey, then width and height
    // of g_image1 and g_image2. They are widened to 64 bits so that unsigned and signed values fit
    // one vector.
    std::vector<int64_t> words;
    // One byte vector per buffer selector of the simulated device, copied after the call. Together
    // with flash it shows where a stored print image ended up, which the answer alone does not
    // tell.
    std::array<std::vector<uint8_t>, sim::kBufferSelectors> buffers;
    std::vector<uint8_t> flash;
    // Empty unless the case gives a kept function. It matters where the driver only remembers a
    // value, since such a call may leave nothing else to compare.
    std::vector<int64_t> kept;
    // Compares member by member, so a field added to this struct takes part at once. The braced
    // list in Run follows the order of the members and has to be kept in step.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. It gives
// sizes instead of contents and leaves out the words, buffers and flash. If both sides of a failed
// comparison print the same text, the difference lies in one of those or in the bytes behind an
// equal size.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "answer " << o.answer << ", " << o.seen.size() << " requests and pauses, a file of "
        << o.file.size() << " bytes, kept " << ::testing::PrintToString(o.kept);
}

// Defined before the paths below because they are built from it: objects at namespace scope in one
// source file are initialised in the order of their definitions. The directory is shared by all
// the adapted cases.
testing::TempDir g_dir;
// The output path of the scan and BMP cases. Run deletes it before each call, so what is read back
// belongs to that call.
const std::string g_file = g_dir.file("adapted.bmp");
// Nothing here creates this file, so the save cases that use it compare how export and entry
// behave when there is no image to load. The cases that really store an image use g_print.
const std::string g_missing = g_dir.file("missing.bmp");
// Filled by the buffer scans. Their data is released with std::free in ClearRecords, so these two
// must never point at g_rows or g_black, whose memory belongs to vectors.
ScanImage g_image1, g_image2;
// Receives the value of the exports that return one word, such as VQ_GetScanColor. Run presets it,
// so a call that writes nothing can be told from one that writes zero.
uint32_t g_word;
// Handed to the RK220G entry as a byte pointer and to the export as words. Comparing all three
// words shows that both fill the same memory.
uint32_t g_grey[3];
// Rows of a two-page grey record and of a 16-bit one, for the BMP writers.
std::vector<uint8_t> g_rows(16 * 8 * 2, 0x80);
// A page of 16 by 4 dots at one byte each takes 64 bytes, so two pages need 128 of the 256 bytes
// in g_rows. The record only borrows the rows. The cases build a new one inside each lambda, so a
// change a writer might make to the record does not reach the other run.
ScanImage Grey8() { return {16, 4, 8, g_rows.data()}; }
// The depth of 16 is what matters: on the RK220K it makes VQ_SaveBMP use the 16-bit writer. A page
// is 16 dots of 2 bytes in 2 rows, again 64 bytes.
ScanImage Grey16() { return {16, 2, 16, g_rows.data()}; }
// A black print image of 16 by 4 dots to store: where the driver places it on the head shows in
// the packed lines the device receives.
const std::string g_print = g_dir.file("print.bmp");
// One byte per dot, 64 in all, matching the 16 by 4 record at 8 bits that WritePrintImage makes.
std::vector<uint8_t> g_black(16 * 4, 0x00);
// The parameter is unused and there only to fit Adapted::prepare. Run calls this before the export
// and again before the entry, so both load a freshly written image.
void WritePrintImage(sim::CommandSetFirmware&) {
    // Borrows g_black without taking ownership, which is why it is a local record and not one of
    // those ClearRecords frees.
    ScanImage image{16, 4, 8, g_black.data()};
    // One page. ASSERT_EQ can stand here because the function returns void; a failure marks the
    // test as failed but leaves only this helper, and Run still goes on to the call.
    ASSERT_EQ(SaveBmp(g_print.c_str(), &image, 1), 0);
}
// A sheet on the paper sensors, so that a checked print goes on to the print request.
void InsertSheet(sim::CommandSetFirmware& firmware) {
    // The cast to a reference throws std::bad_cast when the opened scanner is not of this firmware
    // type, so a case that names InsertSheet must open a scanner that is.
    dynamic_cast<sim::CommandSet1Firmware&>(firmware).insert_sheet();
}

// The LV800 keeps the select parameter for its scan starts.
std::vector<int64_t> KeptSelect() { return {lv800::g_lv800.select_byte}; }
// The direction as the export reads it back.
std::vector<int64_t> KeptMotorDir() {
    // Preset to a value that is no direction, so a read that leaves the word alone does not look
    // like direction 0 or 1.
    uint32_t direction = 0x5A5A5A5A;
    // The result is recorded beside the word, so a read that fails after one run but succeeds
    // after the other makes the outcomes differ.
    const int result = VQ_GetMotorDir(&direction);
    return {result, direction};
}

// Arguments are chosen so that a wrong adaptation shows. VQ_Calibration(3) passes a side the entry
// has no parameter for. VQ_SetScanColor(0x1FF) must arrive as 0xFF, its low byte. VQ_TphScanBuf
// gets -1, which as an unsigned 32-bit value is 0xFFFFFFFF, and VQ_ScanPaperEject does the
// reverse. RK220G's VQ_Calibration2(1, 0) goes to the ordinary calibration and (1, 3) to the grey
// one. Each ADAPTED member in kModelTables needs at least one case here, and one for each way its
// function can choose.
const Adapted kAdapted[] = {
    // RK350
    {"RK350_CalibrationTakesNoSide", 0xF1, 0, [] { return VQ_Calibration(3); },
     [] { return rk350::RK350_VQ_Calibration(); }},
    {"RK350_PrintA4IsThePrintAtThePosition", 0xF1, 0, [] { return VQ_TPHPrintA4(1, 40, 2, 3); },
     [] { return rk350::RK350_VQ_TPHPrint(1, 40); }},
    {"RK350_PrintA4OnASheetPrintsAtThePosition", 0xF1, 0,
     [] { return VQ_TPHPrintA4(1, 40, 2, 3); }, [] { return rk350::RK350_VQ_TPHPrint(1, 40); },
     InsertSheet},
    {"RK350_SaveDataImage1", 0xF1, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 1); },
     [] { return rk350::RK350_VQ_TPHSaveData(g_missing.c_str(), 1); }},
    {"RK350_SaveDataImage5", 0xF1, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 5); },
     [] { return rk350::RK350_VQ_TPHSaveData(g_missing.c_str(), 5); }},
    {"RK350_ScanSelect", 0xF1, 0, [] { return VQ_ScanSelect(g_file.c_str(), nullptr, 2); },
     [] { return rk350::RK350_VQ_ScanSelect(g_file.c_str(), nullptr, 2); }},
    {"RK350_ScanSelectBuf", 0xF1, 0, [] { return VQ_ScanSelectBuf(&g_image1, &g_image2, 3); },
     [] { return rk350::RK350_VQ_ScanSelectBuf(&g_image1, &g_image2, 3); }},
    {"RK350_TphScanBuf", 0xF1, 0, [] { return VQ_TphScanBuf(&g_image1, 1, 0x222, -1); },
     [] { return rk350::RK350_VQ_TphScanBuf(&g_image1, 1, 0x222, 0xFFFFFFFFu); }},
    // RK220
    {"RK220_ScanIsTheFirstWithoutFlags", 0xE2, 0x10, [] { return VQ_Scan(g_file.c_str()); },
     [] { return rk220::RK220_VQ_Scan(g_file.c_str(), 0, 0); }},
    {"RK220_ScanBufIsTheFirstWithoutFlags", 0xE2, 0x10, [] { return VQ_ScanBuf(&g_image1); },
     [] { return rk220::RK220_VQ_ScanBuf(&g_image1, 0, 0); }},
    {"RK220_SetImageDPI", 0xE2, 0x10, [] { return VQ_SetImageDPI(300); },
     [] { return rk220::RK220_VQ_SetImageDPI(300); }},
    {"RK220_SaveBMPWritesThePagesNamed", 0xE2, 0x10,
     [] { auto image = Grey8(); return VQ_SaveBMP(g_file.c_str(), &image, 2); },
     [] { auto image = Grey8(); return SaveBmp(g_file.c_str(), &image, 2); }},
    // RK370XE
    {"RK370XE_CalibrationTakesNoSide", 0xF2, 0, [] { return VQ_Calibration(3); },
     [] { return rk370xe::RK370XE_VQ_Calibration(); }},
    {"RK370XE_SaveDataFromTheFirstColumn", 0xF2, 0,
     [] { return VQ_TPHSaveData(g_missing.c_str(), 1); },
     [] { return rk370xe::RK370XE_VQ_TPHSaveData(g_missing.c_str(), 1, 0); }},
    {"RK370XE_SaveDataStoresTheRomImageFromTheFirstColumn", 0xF2, 0,
     [] { return VQ_TPHSaveData(g_print.c_str(), 0); },
     [] { return rk370xe::RK370XE_VQ_TPHSaveData(g_print.c_str(), 0, 0); }, WritePrintImage},
    {"RK370XE_SaveDataStoresTheRamImageFromTheFirstColumn", 0xF2, 0,
     [] { return VQ_TPHSaveData(g_print.c_str(), 1); },
     [] { return rk370xe::RK370XE_VQ_TPHSaveData(g_print.c_str(), 1, 0); }, WritePrintImage},
    {"RK370XE_SaveDataImage5", 0xF2, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 5); },
     [] { return rk370xe::RK370XE_VQ_TPHSaveData(g_missing.c_str(), 5, 0); }},
    {"RK370XE_TphScanBuf", 0xF2, 0, [] { return VQ_TphScanBuf(&g_image1, 1, 0x222, -1); },
     [] { return rk370xe::RK370XE_VQ_TphScanBuf(&g_image1, 1, 0x222, 0xFFFFFFFFu); }},
    // RK220K
    {"RK220K_SaveBMPBelow16Bits", 0xE4, 0,
     [] { auto image = Grey8(); return VQ_SaveBMP(g_file.c_str(), &image, 2); },
     [] { auto image = Grey8(); return rk220k::RK220K_VQ_SaveBMP(g_file.c_str(), &image); }},
    {"RK220K_SaveBMPAt16BitsIsTheThreeColourWriter", 0xE4, 0,
     [] { auto image = Grey16(); return VQ_SaveBMP(g_file.c_str(), &image, 2); },
     [] { auto image = Grey16(); return rk220k::RK220K_VQ_SaveBMP16(g_file.c_str(), &image); }},
    {"RK220K_SaveBMP16", 0xE4, 0,
     [] { auto image = Grey16(); return VQ_SaveBMP16(g_file.c_str(), &image, 2); },
     [] { auto image = Grey16(); return rk220k::RK220K_VQ_SaveBMP16(g_file.c_str(), &image); }},
    {"RK220K_SetScanColorSendsTheLowByte", 0xE4, 0, [] { return VQ_SetScanColor(0x1FF); },
     [] { return rk220k::RK220K_VQ_SetScanColor(0xFF); }},
    {"RK220K_GetScanColor", 0xE4, 0, [] { return VQ_GetScanColor(&g_word); },
     [] {
         // The entry fills a single byte while the export fills a 32-bit word, so the case widens
         // by hand. With the preset 0x5A5A5A5A in g_word, a byte of 0x02 has to give 0x00000002
         // and not 0x5A5A5A02.
         uint8_t byte = 0;
         const int result = rk220k::RK220K_VQ_GetScanColor(&byte);
         // On an error the preset stays in g_word, so the export must leave the caller's word
         // alone as well for the outcomes to match.
         if (result == 0) g_word = byte;
         return result;
     }},
    {"RK220K_TPHPrint", 0xE4, 0, [] { return VQ_TPHPrint(1, 0xFFFFFFFFu); },
     [] { return rk220k::RK220K_VQ_TPHPrint(1, -1); }},
    // RK220G
    {"RK220G_ScanIsTheFirstWithoutFlags", 0xE3, 0x30, [] { return VQ_Scan(g_file.c_str()); },
     [] { return rk220g::RK220G_VQ_Scan(g_file.c_str(), 0, 0); }},
    {"RK220G_ScanBufIsTheFirstWithoutFlags", 0xE3, 0x30, [] { return VQ_ScanBuf(&g_image1); },
     [] { return rk220g::RK220G_VQ_ScanBuf(&g_image1, 0, 0); }},
    {"RK220G_SetImageDPI", 0xE3, 0x30, [] { return VQ_SetImageDPI(300); },
     [] { return rk220g::RK220G_VQ_SetImageDPI(300); }},
    {"RK220G_Calibration2Kind0IsTheOrdinaryCalibration", 0xE3, 0x30,
     [] { return VQ_Calibration2(1, 0); }, [] { return rk220g::RK220G_VQ_Calibration(1); }},
    {"RK220G_Calibration2OtherKindsAreTheGreyCalibration", 0xE3, 0x30,
     [] { return VQ_Calibration2(1, 3); }, [] { return rk220g::RK220G_VQ_Calibration2(1); }},
    {"RK220G_GetGrayOptionFillsTheCallersWords", 0xE3, 0x30, [] { return VQ_GetGrayOption(g_grey); },
     [] { return rk220g::RK220G_VQ_GetGrayOption(reinterpret_cast<uint8_t*>(g_grey)); }},
    {"RK220G_SetMotorSpeed", 0xE3, 0x30, [] { return VQ_SetMotorSpeed(3); },
     [] { return rk220g::RK220G_VQ_SetMotorSpeed(3); }},
    {"RK220G_SaveBMPWritesThePagesNamed", 0xE3, 0x30,
     [] { auto image = Grey8(); return VQ_SaveBMP(g_file.c_str(), &image, 2); },
     [] { auto image = Grey8(); return SaveBmp(g_file.c_str(), &image, 2); }},
    // PTW5
    {"PTW5_CalibrationTakesNoSide", 0xB4, 0, [] { return VQ_Calibration(3); },
     [] { return ptw5::PTW5_VQ_Calibration(); }},
    {"PTW5_EjectTakesNoValue", 0xB4, 0, [] { return VQ_Eject(0x101); },
     [] { return ptw5::PTW5_VQ_Eject(); }},
    {"PTW5_RejectTakesNoValue", 0xB4, 0, [] { return VQ_Reject(0x101); },
     [] { return ptw5::PTW5_VQ_Reject(); }},
    {"PTW5_SetPixelDataSize", 0xB4, 0, [] { return VQ_SetPixelDataSize(8); },
     [] { return ptw5::PTW5_VQ_SetPixelDataSize(8); }},
    {"PTW5_GetPixelDataSize", 0xB4, 0, [] { return VQ_GetPixelDataSize(&g_word); },
     [] { return ptw5::PTW5_VQ_GetPixelDataSize(reinterpret_cast<int32_t*>(&g_word)); }},
    {"PTW5_SaveDataImage0", 0xB4, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 0); },
     [] { return ptw5::PTW5_SaveTPHImage0(g_missing.c_str()); }},
    {"PTW5_SaveDataImage1", 0xB4, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 1); },
     [] { return ptw5::PTW5_SaveTPHImage1(g_missing.c_str()); }},
    {"PTW5_ScanPaperEjectSigned", 0xB4, 0, [] { return VQ_ScanPaperEject(1, 0xFFFFFFFFu, 3); },
     [] { return ptw5::PTW5_VQ_ScanPaperEject(1, -1, 3); }},
    {"PTW5_ScanPaperEjectSignedDirection", 0xB4, 0,
     [] { return VQ_ScanPaperEject(0, 0xFFFFFFFFu, 0); },
     [] { return ptw5::PTW5_VQ_ScanPaperEject(0, -1, 0); }},
    {"PTW5_ScanPaperEjectSignedDirectionAtASpeed", 0xB4, 0,
     [] { return VQ_ScanPaperEject(0, 0xFFFFFFFFu, 3); },
     [] { return ptw5::PTW5_VQ_ScanPaperEject(0, -1, 3); }},
    // A6
    {"A6_SetPixelDataSize", 0xD5, 0, [] { return VQ_SetPixelDataSize(8); },
     [] { return a6::A6_VQ_SetPixelDataSize(8); }},
    {"A6_GetPixelDataSize", 0xD5, 0, [] { return VQ_GetPixelDataSize(&g_word); },
     [] { return a6::A6_VQ_GetPixelDataSize(reinterpret_cast<int32_t*>(&g_word)); }},
    {"A6_SaveDataImage0", 0xD5, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 0); },
     [] { return a6::A6_SaveTPHImage0(g_missing.c_str()); }},
    {"A6_SaveDataImage1", 0xD5, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 1); },
     [] { return a6::A6_SaveTPHImage1(g_missing.c_str()); }},
    {"A6_ScanPaperEjectSigned", 0xD5, 0, [] { return VQ_ScanPaperEject(1, 0xFFFFFFFFu, 3); },
     [] { return a6::A6_VQ_ScanPaperEject(1, -1, 3); }},
    {"A6_ScanPaperEjectSignedDirection", 0xD5, 0,
     [] { return VQ_ScanPaperEject(0, 0xFFFFFFFFu, 0); },
     [] { return a6::A6_VQ_ScanPaperEject(0, -1, 0); }},
    {"A6_SaveBMPWritesThePagesNamed", 0xD5, 0,
     [] { auto image = Grey8(); return VQ_SaveBMP(g_file.c_str(), &image, 2); },
     [] { auto image = Grey8(); return SaveBmp(g_file.c_str(), &image, 2); }},
    // LV800
    {"LV800_CalibrationTakesNoSide", 0xB7, 0, [] { return VQ_Calibration(3); },
     [] { return lv800::LV800_VQ_Calibration(); }},
    {"LV800_PrintAdjustsTheLength", 0xB7, 0, [] { return VQ_TPHPrint(1, 0x202); },
     [] { return lv800::LV800_TPHPrintAdjustLength(1, 0x202); }},
    {"LV800_SaveDataImage1", 0xB7, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 1); },
     [] { return lv800::LV800_VQ_TPHSaveData(g_missing.c_str(), 1); }},
    {"LV800_SaveDataImage5", 0xB7, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 5); },
     [] { return lv800::LV800_VQ_TPHSaveData(g_missing.c_str(), 5); }},
    {"LV800_ScanSelectWithSelectParameter0", 0xB7, 0,
     [] { return VQ_ScanSelect(g_file.c_str(), nullptr, 2); },
     [] { return lv800::LV800_VQ_ScanSelect(g_file.c_str(), nullptr, 2, 0); }, {}, KeptSelect},
    {"LV800_ScanSelectFrontStartsWithSelectParameter0", 0xB7, 0,
     [] { return VQ_ScanSelect(g_file.c_str(), nullptr, 0); },
     [] { return lv800::LV800_VQ_ScanSelect(g_file.c_str(), nullptr, 0, 0); }, {}, KeptSelect},
    {"LV800_ScanSelectBufWithSelectParameter0", 0xB7, 0,
     [] { return VQ_ScanSelectBuf(&g_image1, &g_image2, 3); },
     [] { return lv800::LV800_VQ_ScanSelectBuf(&g_image1, &g_image2, 3, 0); }, {}, KeptSelect},
    // LV800N
    {"LV800N_CalibrationTakesNoSide", 0xB3, 0, [] { return VQ_Calibration(3); },
     [] { return lv800n::LV800N_VQ_Calibration(); }},
    {"LV800N_SetMotorDirSendsTheLowByte", 0xB3, 0, [] { return VQ_SetMotorDir(0x1FF); },
     [] { return lv800n::LV800N_VQ_SetMotorDir(0xFF); }, {}, KeptMotorDir},
    // 0x1FF and its low byte are both refused (directions are 0 and 1): the low byte shows
    // where it is a direction, which the driver keeps.
    {"LV800N_SetMotorDirKeepsTheLowByte1", 0xB3, 0, [] { return VQ_SetMotorDir(0x101); },
     [] { return lv800n::LV800N_VQ_SetMotorDir(0x01); }, {}, KeptMotorDir},
    {"LV800N_SetMotorDirKeepsTheLowByte0", 0xB3, 0, [] { return VQ_SetMotorDir(0x100); },
     [] { return lv800n::LV800N_VQ_SetMotorDir(0x00); }, {}, KeptMotorDir},
    {"LV800N_TPHPrint", 0xB3, 0, [] { return VQ_TPHPrint(1, 0x202); },
     [] { return lv800n::LV800N_VQ_TPHPrint(1, 0x202); }},
    {"LV800N_SaveDataImage0", 0xB3, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 0); },
     [] { return lv800n::LV800N_SaveTPHImage0(g_missing.c_str()); }},
    {"LV800N_SaveDataImage1", 0xB3, 0, [] { return VQ_TPHSaveData(g_missing.c_str(), 1); },
     [] {
         // The entry for image 1 has an extra output that VQ_TPHSaveData has no parameter for. The
         // height is received in a local and dropped, and only the answer and the traces on the
         // device are compared.
         uint32_t height = 0;
         return lv800n::LV800N_SaveTPHImage1(g_missing.c_str(), &height);
     }},
};

// Runs one kAdapted case twice from equal starting conditions, once through the export and once
// through the entry. The records are file-wide variables that both runs reuse, so all the
// resetting is done in Run and nothing may be carried from the first run to the second.
class AdaptedMemberTest : public testing::ScannerTest,
                          public ::testing::WithParamInterface<Adapted> {
protected:
    // Run clears the records only before a call, so what the last call of a test allocated is
    // still held at this point and is freed here.
    ~AdaptedMemberTest() override { ClearRecords(); }

    // Opens, resets, prepares, calls and only then collects. The order matters: the resets have to
    // come before the call, and the file, records and device memory are copied after it, so that
    // the outcome stays valid when the next run opens another scanner and frees the records.
    Outcome Run(const std::function<int()>& call) {
        const Adapted& c = GetParam();
        // A newly opened scanner for each run, so settings, stored images or sheets left by the
        // first call cannot influence the second. The reference is used again below to read this
        // device's memory.
        auto& firmware = OpenAfresh(c.major, c.minor);
        // Set again in each run, so both calls start with the same value whatever the call before
        // may have left in it.
        g_scannerOn = 1;
        // Frees what the previous run allocated before the call can overwrite the pointers. It
        // also zeroes the sizes, so a call that fills no record reports zeros and not the sizes of
        // the run before.
        ClearRecords();
        // Without this, a call that writes nothing would be credited with the file of the previous
        // run. Removing a path that does not exist is not an error.
        std::filesystem::remove(g_file);
        // A preset unlikely to be a real result: if it is still there after the call, the word was
        // not written.
        g_word = 0x5A5A5A5A;
        // The same preset for the grey words, which also shows when only some of the bytes have
        // been filled.
        for (uint32_t& w : g_grey) w = 0x5A5A5A5A;
        // Comes after the opening because it acts on this very scanner. An empty std::function
        // tests as false, so cases without preparation skip it.
        if (c.prepare) c.prepare(firmware);
        // The braces matter: a braced list is evaluated from left to right, so the call has
        // finished before Seen() collects what it caused. The five empty braces stand for file,
        // words, buffers, flash and kept, filled below.
        Outcome outcome{call(), Seen(), {}, {}, {}, {}, {}};
        // Many cases write no file, so its absence is a normal outcome and is recorded as an empty
        // vector.
        if (std::filesystem::exists(g_file)) outcome.file = testing::ReadFile(g_file);
        // The pixel data of the two images is not recorded, only their sizes; the pointers would
        // differ between runs even for equal pictures.
        outcome.words = {g_word, g_grey[0], g_grey[1], g_grey[2], g_image1.width, g_image1.height,
                         g_image2.width, g_image2.height};
        // Assigned by value, so the outcome keeps its own copy of the device memory and does not
        // depend on the simulator that the next run replaces.
        outcome.buffers = firmware.state.memory.buffer;
        outcome.flash = firmware.state.memory.flash;
        // Comes last because a kept function may itself call an export, as KeptMotorDir does. The
        // requests were already collected above, so nothing this read sends is mistaken for the
        // work of the call under test.
        if (c.kept) outcome.kept = c.kept();
        return outcome;
    }
    // Also safe to run when nothing was allocated, and twice in a row: std::free ignores a null
    // pointer, and both records are emptied after the release.
    static void ClearRecords() {
        std::free(g_image1.data);
        std::free(g_image2.data);
        // Drops the freed pointer as well as the sizes. Without it the next ClearRecords would
        // free the same block again.
        g_image1 = {};
        g_image2 = {};
    }
};

// Passing means that export and entry cannot be told apart by anything Outcome holds. It does not
// say that either result is the right one; the entries' own behaviour is taken as given here.
TEST_P(AdaptedMemberTest, DoesWhatTheEntryDoesCalledAsTheExportMust) {
    // Each run opens its own scanner, so this one going first gives the second neither a warm
    // start nor leftovers.
    const Outcome viaExport = Run(GetParam().viaExport);
    const Outcome viaEntry = Run(GetParam().viaEntry);
    // Two calls that are refused alike are equal too, so a case proves little if its arguments
    // never get past the checks. That is why some adaptations have several cases, such as
    // VQ_SetMotorDir on the LV800N with 0x1FF, 0x101 and 0x100.
    EXPECT_EQ(viaExport, viaEntry);
}

// Names each test after its case, as in
// Models/AdaptedMemberTest.DoesWhatTheEntryDoesCalledAsTheExportMust/PTW5_EjectTakesNoValue.
// Without the generator the cases would only be numbered, and the numbers would shift when one is
// inserted.
INSTANTIATE_TEST_SUITE_P(Models, AdaptedMemberTest, ::testing::ValuesIn(kAdapted),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the major byte with which the scanner is opened. These models have a separate
// entry per image, so the table's function has to choose by number and needs an answer for a
// number that has no entry.
class StoreByNumberTest : public testing::ScannerTest,
                          public ::testing::WithParamInterface<uint8_t> {};

// The PTW5, A6 and LV800N store two print images, one per number: another number is refused.
TEST_P(StoreByNumberTest, RefusesImageNumbersOtherThanZeroAndOne) {
    // No minor byte is given, so the fixture's default applies to all three models.
    Open(GetParam());
    g_scannerOn = 1;
    testing::TempDir dir;
    // The file is never created, so the answer also shows that the bad number is what gets
    // reported and not the absent image. On the RK350, RK370XE and LV800 the number 5 is passed on
    // to the entry instead, which the SaveDataImage5 cases cover.
    EXPECT_EQ(VQ_TPHSaveData(dir.file("print.bmp").c_str(), 5), TOLMARIX_OUT_OF_RANGE);
    // The refusal has to come before anything is sent: no request and no pause may have reached
    // the device.
    EXPECT_THAT(Seen(), IsEmpty());
}

// In order the PTW5, the A6 and the LV800N. There is no name generator, so the tests end in /0, /1
// and /2.
INSTANTIATE_TEST_SUITE_P(Models, StoreByNumberTest, ::testing::Values(0xB4, 0xD5, 0xB3));

// Not parameterised, because the RK220K is the only model whose row in kModelTables serves
// getScanColor.
class ScanColourTest : public testing::ScannerTest {};

// Complements the case RK220K_GetScanColor, which only shows that export and entry agree. Here the
// byte is known, and the failing read is provoked as well.
TEST_F(ScanColourTest, TheColourModelsByteFillsTheWholeWordOnSuccessOnly) {
    auto& firmware = Open(0xE4);
    g_scannerOn = 1;
    // Plants the byte directly in the simulated scanner, without going through VQ_SetScanColor, so
    // the test depends on the read alone. The reference cast throws if 0xE4 did not open an
    // Rk220kScanner.
    dynamic_cast<sim::Rk220kScanner&>(firmware).colour.scan_color = 0xAB;
    // All bits set, so any of the upper 24 bits that the export fails to write would show up.
    uint32_t mode = 0xFFFFFFFF;
    EXPECT_EQ(VQ_GetScanColor(&mode), 0);
    // The whole word is compared: writing just one byte on a little-endian machine would leave
    // 0xFFFFFFAB.
    EXPECT_EQ(mode, 0xABu);
    // From here on the request that reads the scan colour fails, so the same export now takes its
    // error path.
    FailRequest(0xCA, true);
    // Set again because the successful read left 0xAB in it, and an unchanged 0xAB could not be
    // told from one written anew.
    mode = 0xFFFFFFFF;
    EXPECT_EQ(VQ_GetScanColor(&mode), TOLMARIX_DEVICE_ERROR);
    // On failure the caller's variable keeps its value, so the word must be written only after the
    // device has answered successfully.
    EXPECT_EQ(mode, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tolmarix
