// Connection and state exports: device presence, type and version text, status and sensors,
// scanner on and off, reset and the USB check.
#include "api/operations_lookup.h"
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

TOLMARIX_API const char* VQ_GetLibVer(void) { return OperationsFor(g_modelCode).version; }

TOLMARIX_API int VQ_GetStatus(uint32_t* status) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (status == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getStatus>(status);
}

TOLMARIX_API int VQ_GetIRSensorStatus(uint32_t* status) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (status == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getIRSensorStatus>(status);
}

// A state of the library only: nothing is sent.
TOLMARIX_API int VQ_ScannerOn(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_SetUsbCheck(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setUsbCheck>();
}

TOLMARIX_API int VQ_SetUsbCheckOption(uint32_t option0, uint32_t option1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setUsbCheckOption>(option0, option1);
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
