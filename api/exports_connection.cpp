// Connection and state exports: device presence, type and version text, status and sensors,
// scanner on and off, reset and the USB check.
#include "api/driver_entries.h"
#include "api/driver_tables.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/paper_bits.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"

using namespace tolmarix;

extern "C" {

// No open test: after a close it still names the last device.
TOLMARIX_API void VQ_GetDeviceType(int* type) {
    if (type != nullptr) *type = g_modelCode;
}

TOLMARIX_API const char* VQ_GetLibVer(void) {
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetLibVer();
        case kModelRK220: return rk220::RK220_VQ_GetLibVer();
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetLibVer();
        case kModelRK220K: return rk220k::RK220K_VQ_GetLibVer();
        case kModelRK220G: return rk220g::RK220G_VQ_GetLibVer();
        case kModelPTW5: return ptw5::PTW5_VQ_GetLibVer();
        case kModelA6: return a6::A6_VQ_GetLibVer();
        case kModelLV800: return lv800::LV800_VQ_GetLibVer();
        case kModelLV800N: return lv800n::LV800N_VQ_GetLibVer();
        default: return nullptr;
    }
}

TOLMARIX_API int VQ_GetStatus(uint32_t* status) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (status == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return StatusEntryFor(g_modelCode)(status);
}

TOLMARIX_API int VQ_GetIRSensorStatus(uint32_t* status) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (status == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_GetIRSensorStatus(status);
        case kModelRK220G: return rk220g::RK220G_VQ_GetIRSensorStatus(status);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

// A state of the library only: nothing is sent.
TOLMARIX_API int VQ_ScannerOn(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_SetUsbCheck(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_SetUsbCheck();
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_SetUsbCheckOption(uint32_t option0, uint32_t option1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_SetUsbCheckOption(option0, option1);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_IsDevice(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    uint32_t status = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_ReadStatus(status));
        case kKindCommandSet2: return FromCommand(Cmd2_ReadStatus(status));
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetUSBSpeed(uint8_t* speed) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (speed == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t value = 0;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_ReadUsbSpeed(value); break;
        case kKindCommandSet2: result = Cmd2_ReadUsbSpeed(value); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result == 1) *speed = value;
    return FromCommand(result);
}

TOLMARIX_API int VQ_IsPaper(uint32_t* paper) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (paper == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (g_interfaceKind != kKindCommandSet1 && g_interfaceKind != kKindCommandSet2)
        return TOLMARIX_NOT_SUPPORTED;
    // Both kinds read the status word with the same request.
    uint32_t status = 0;
    if (Cmd1_ReadStatus(status) != 1) return TOLMARIX_DEVICE_ERROR;
    *paper = g_interfaceKind == kKindCommandSet1 ? PaperBitsSet1(status) : PaperBitsSet2(status);
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_ScannerOff(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // The results of the two requests are not looked at: the scanner is off for the library.
    switch (g_interfaceKind) {
        case kKindCommandSet1:
            Cmd1_MotorStop();
            Cmd1_SetLed(0);
            break;
        case kKindCommandSet2:
            Cmd2_MotorStop();
            Cmd2_SetLed(0);
            break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    g_motorRunning = 0;
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_Reset(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_Reset());
        case kKindCommandSet2: return FromCommand(Cmd2_Reset());
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

}  // extern "C"
