// Connection and state exports: device presence, type and version text, status and sensors,
// scanner on and off, reset and the USB check.
#include "api/connection_state.h"
#include "api/driver_entries.h"
#include "api/driver_tables.h"
#include "api/export_support.h"
#include "api/model_codes.h"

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

}  // extern "C"
