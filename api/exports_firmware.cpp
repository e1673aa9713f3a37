// Firmware and device-memory exports: the update, the version reads and the serial number.
#include "api/driver_entries.h"
#include "api/identification.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_FirmwareUpdate(const char* path) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_FirmwareUpdate(path);
        case kModelRK220: return rk220::RK220_VQ_FirmwareUpdate(path);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_FirmwareUpdate(path);
        case kModelRK220K: return rk220k::RK220K_VQ_FirmwareUpdate(path);
        case kModelRK220G: return rk220g::RK220G_VQ_FirmwareUpdate(path);
        case kModelPTW5: return ptw5::PTW5_VQ_FirmwareUpdate(path);
        case kModelA6: return a6::A6_VQ_FirmwareUpdate(path);
        case kModelLV800: return lv800::LV800_VQ_FirmwareUpdate(path);
        case kModelLV800N: return lv800n::LV800N_VQ_FirmwareUpdate(path);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetSerial(uint8_t* buffer) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (buffer == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetSerial(buffer);
        case kModelRK220: return rk220::RK220_VQ_GetSerial(buffer);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetSerial(buffer);
        case kModelRK220K: return rk220k::RK220K_VQ_GetSerial(buffer);
        case kModelRK220G: return rk220g::RK220G_VQ_GetSerial(buffer);
        case kModelPTW5: return ptw5::PTW5_VQ_GetSerial(buffer);
        case kModelA6: return a6::A6_VQ_GetSerial(buffer);
        case kModelLV800: return lv800::LV800_VQ_GetSerial(buffer);
        case kModelLV800N: return lv800n::LV800N_VQ_GetSerial(buffer);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetSerial(uint8_t* buffer) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (buffer == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetSerial(buffer);
        case kModelRK220: return rk220::RK220_VQ_SetSerial(buffer);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetSerial(buffer);
        case kModelRK220K: return rk220k::RK220K_VQ_SetSerial(buffer);
        case kModelRK220G: return rk220g::RK220G_VQ_SetSerial(buffer);
        case kModelPTW5: return ptw5::PTW5_VQ_SetSerial(buffer);
        case kModelA6: return a6::A6_VQ_SetSerial(buffer);
        case kModelLV800: return lv800::LV800_VQ_SetSerial(buffer);
        case kModelLV800N: return lv800n::LV800N_VQ_SetSerial(buffer);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetFirmwareVersion(uint16_t* version) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (version == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint16_t word = 0;
    const int result = ReadFirmwareVersion(g_interfaceKind, word);
    if (result == TOLMARIX_NOT_SUPPORTED) return result;
    if (result == 1) *version = word;  // the major byte kept since the open stays as it is
    return FromCommand(result);
}

TOLMARIX_API int VQ_GetFirmwareMajorVersion(uint8_t* major) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (major == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t byte = 0;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_ReadFirmwareMajor(byte); break;
        case kKindCommandSet2: result = Cmd2_ReadFirmwareMajor(byte); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result == 1) *major = byte;
    return FromCommand(result);
}

TOLMARIX_API int VQ_GetFirmwareMinorVersion(uint8_t* minor) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (minor == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t byte = 0;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1:
            // Old kind-1 firmware has no minor byte.
            if (g_firmwareMajor < 0xE0) return TOLMARIX_NOT_SUPPORTED;
            result = Cmd1_ReadFirmwareMinor(byte);
            break;
        case kKindCommandSet2: result = Cmd2_ReadFirmwareMinor(byte); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result == 1) *minor = byte;
    return FromCommand(result);
}

}  // extern "C"
