// Open and close: the link, the model's identification and the model's open sequence.
#include "api/identification.h"
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"
#include "drivers/rk220/rk220_version_probe.h"
#include "drivers/rk350/rk350_version_probe.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_DeviceOpen(void) {
    if (LinkIsOpen()) return TOLMARIX_ALREADY_OPEN;
    switch (Usb_Open()) {
        case 1: break;
        case 2: return TOLMARIX_ALREADY_OPEN;  // another process holds the device
        default: return TOLMARIX_DEVICE_ERROR;
    }

    // Request 0x53 is the same in both command sets, so the probe goes through the first.
    uint8_t byte = 0;
    if (rk220::RK220_ReadFirmwareVersion(&byte) != TOLMARIX_OK &&
        rk350::RK350_ReadFirmwareVersion(&byte) != TOLMARIX_OK) {
        // The link stays open for VQ_DeviceClose; nothing may route to the previous device's
        // driver meanwhile.
        g_modelCode = kModelNone;
        g_interfaceKind = kKindNone;
        g_firmwareMajor = 0;
        return TOLMARIX_DEVICE_ERROR;
    }
    g_modelCode = ModelFromFirmwareByte(byte);
    g_interfaceKind = InterfaceKindFromModel(g_modelCode);

    uint16_t version = 0;
    ReadFirmwareVersion(g_interfaceKind, version);  // a failed read does not stop the open
    g_firmwareMajor = static_cast<uint8_t>(version >> 8);
    // Both promotions stay on interface kind 1, as the codes they replace.
    g_modelCode = PromotedModel(g_modelCode, version);
    g_imageDpi = g_modelCode == kModelRK350 || g_modelCode == kModelRK370XE ? 300 : 200;
    const auto open = OperationsFor(g_modelCode).deviceOpen;
    return open != nullptr ? open() : TOLMARIX_NO_SUPPORTED_MODEL;
}

TOLMARIX_API int VQ_DeviceClose(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // Stop the device whether or not it is switched on; the results are not reported.
    if (g_interfaceKind == kKindCommandSet1) {
        if (const auto close = OperationsFor(g_modelCode).deviceClose; close != nullptr) {
            close();
        } else {
            Cmd1_MotorStop();
            Cmd1_SetLed(0);
        }
    } else if (g_interfaceKind == kKindCommandSet2) {
        Cmd2_MotorStop();
        Cmd2_SetLed(0);
    }
    Usb_Close();
    g_motorRunning = 0;
    g_scannerOn = 0;
    g_imageDpi = kDefaultImageDpi;
    g_density = kDefaultDensity;
    g_useHold = 0;
    return TOLMARIX_OK;
}

}  // extern "C"
