// Thermal print-head exports: store print images, print, move the head, density.
#include "api/driver_entries.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_TPHMove(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_TPHMove();
        case kModelRK220K: return rk220k::RK220K_VQ_TPHMove();
        case kModelRK220G: return rk220g::RK220G_VQ_TPHMove();
        case kModelLV800: return lv800::LV800_VQ_TPHMove();
        case kModelLV800N: return lv800n::LV800N_VQ_TPHMove();
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetTPHMoveSpeed(int first, int second) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_SetTPHMoveSpeed(first, second);
        case kModelRK220G: return rk220g::RK220G_VQ_SetTPHMoveSpeed(first, second);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TPHPrint(uint32_t image, uint32_t length) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const auto signedImage = static_cast<int>(image);
    const auto signedLength = static_cast<int>(length);
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_TPHPrint(image, length);
        // The RK350's print on the RK370XE's own geometry and state.
        case kModelRK370XE: return rk370xe::RK370XE_VQ_TPHPrint(image, length);
        case kModelRK220: return rk220::RK220_VQ_TPHPrint(image, length);
        case kModelRK220K: return rk220k::RK220K_VQ_TPHPrint(image, static_cast<int32_t>(length));
        case kModelRK220G: return rk220g::RK220G_VQ_TPHPrint(image, length);
        case kModelPTW5: return ptw5::PTW5_VQ_TPHPrint(image, length);
        case kModelA6: return a6::A6_VQ_TPHPrint(image, length);
        case kModelLV800: return lv800::LV800_TPHPrintAdjustLength(signedImage, signedLength);
        case kModelLV800N: return lv800n::LV800N_VQ_TPHPrint(signedImage, signedLength);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_TPHPrint(image, position);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_TPHPrintA4(image, position, mode, flag);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_TPHPrintDirection(image, length, direction);
        case kModelRK220G: return rk220g::RK220G_VQ_TPHPrintDirection(image, length, direction);
        case kModelPTW5: return ptw5::PTW5_VQ_TPHPrintDirection(image, length, direction);
        case kModelA6: return a6::A6_VQ_TPHPrintDirection(image, length, direction);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TPHSaveData(const char* path, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const bool storable = mode == 0 || mode == 1;  // the two images of the split stores
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_TPHSaveData(path, static_cast<int>(mode));
        case kModelRK220: return rk220::RK220_VQ_TPHSaveData(path, mode);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_TPHSaveData(path, mode, 0);
        case kModelRK220K: return rk220k::RK220K_VQ_TPHSaveData(path, mode);
        case kModelRK220G: return rk220g::RK220G_VQ_TPHSaveData(path, mode);
        case kModelPTW5:
            if (!storable) return TOLMARIX_OUT_OF_RANGE;
            return mode == 0 ? ptw5::PTW5_SaveTPHImage0(path) : ptw5::PTW5_SaveTPHImage1(path);
        case kModelA6:
            if (!storable) return TOLMARIX_OUT_OF_RANGE;
            return mode == 0 ? a6::A6_SaveTPHImage0(path) : a6::A6_SaveTPHImage1(path);
        case kModelLV800: return lv800::LV800_VQ_TPHSaveData(path, static_cast<int>(mode));
        case kModelLV800N: {
            if (!storable) return TOLMARIX_OUT_OF_RANGE;
            if (mode == 0) return lv800n::LV800N_SaveTPHImage0(path);
            uint32_t height = 0;  // the store reports the image's height; nobody needs it here
            return lv800n::LV800N_SaveTPHImage1(path, &height);
        }
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

// The driver takes the record over; when this export answers by itself the caller keeps it.
TOLMARIX_API int VQ_TPHSaveRAMBuf(ScanImage* image) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_TPHSaveRAMBuf(image);
        case kModelRK220: return rk220::RK220_VQ_TPHSaveRAMBuf(image);
        case kModelRK220G: return rk220g::RK220G_VQ_TPHSaveRAMBuf(image);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TPHUp(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_TphUp());
        case kKindCommandSet2:
            if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
            return FromCommand(Cmd2_TphUp());
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TPHDown(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_TphDown());
        case kKindCommandSet2:
            if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
            return FromCommand(Cmd2_TphDown());
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetDensity(uint8_t density) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (density > kMaxDensity) return TOLMARIX_DEVICE_ERROR;  // 4, not 8, as callers know it
    if (g_interfaceKind == kKindCommandSet1 && g_motorRunning == 1) return TOLMARIX_MOTOR_RUNNING;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_WriteDensity(density); break;
        case kKindCommandSet2: result = Cmd2_WriteDensity(density); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result == 1) g_density = density;
    return FromCommand(result);
}

TOLMARIX_API int VQ_GetDensity(uint8_t* density) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (density == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_interfaceKind == kKindCommandSet1 && g_motorRunning == 1) return TOLMARIX_MOTOR_RUNNING;
    uint8_t byte = 0;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_ReadDensity(byte); break;
        case kKindCommandSet2: result = Cmd2_ReadDensity(byte); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = byte;
    *density = byte;
    return TOLMARIX_OK;
}

}  // extern "C"
