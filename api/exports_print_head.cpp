// Thermal print-head exports: store print images, print, move the head, density.
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"

using namespace tolmarix;

extern "C" {

// The link test comes before the table lookup, so a closed link answers TOLMARIX_DEVICE_ERROR even
// on a model without this operation. Route reads g_modelCode on each call, so the driver follows
// the connected model.
TOLMARIX_API int VQ_TPHMove(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphMove>();
}

TOLMARIX_API int VQ_SetTPHMoveSpeed(int first, int second) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setTPHMoveSpeed>(first, second);
}

// Both numbers go on unchanged; the driver's operation decides which images and lengths it takes.
TOLMARIX_API int VQ_TPHPrint(uint32_t image, uint32_t length) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphPrint>(image, length);
}

TOLMARIX_API int VQ_TPHPrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphPrintA4>(image, position, mode, flag);
}

TOLMARIX_API int VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphPrintDirection>(image, length, direction);
}

TOLMARIX_API int VQ_TPHSaveData(const char* path, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphSaveData>(path, mode);
}

// The driver takes the record over; when this export answers by itself the caller keeps it.
TOLMARIX_API int VQ_TPHSaveRAMBuf(ScanImage* image) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphSaveRAMBuf>(image);
}

// Chosen by interface kind, not through the model's table. Only command set 2 needs the scanner on
// here; on command set 1 the command goes out whatever g_scannerOn holds. VQ_TPHDown keeps the
// same tests.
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

// The tests run from the general to the particular, and the first that fails gives the answer:
// with the scanner off, a density out of range still answers TOLMARIX_SCANNER_OFF.
TOLMARIX_API int VQ_SetDensity(uint8_t density) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (density > kMaxDensity) return TOLMARIX_DEVICE_ERROR;  // 4, not 8, as callers know it
    // A running motor blocks the density command on command set 1 only; command set 2 sends it
    // regardless.
    if (g_interfaceKind == kKindCommandSet1 && g_motorRunning == 1) return TOLMARIX_MOTOR_RUNNING;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_WriteDensity(density); break;
        case kKindCommandSet2: result = Cmd2_WriteDensity(density); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    // g_density follows the device: a write that did not answer 1 leaves the last known value in
    // place.
    if (result == 1) g_density = density;
    return FromCommand(result);
}

TOLMARIX_API int VQ_GetDensity(uint8_t* density) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (density == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_interfaceKind == kKindCommandSet1 && g_motorRunning == 1) return TOLMARIX_MOTOR_RUNNING;
    // Read into a local first, so a failed read changes neither the caller's byte nor g_density.
    uint8_t byte = 0;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_ReadDensity(byte); break;
        case kKindCommandSet2: result = Cmd2_ReadDensity(byte); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    // Every result but 1 becomes the same device error, without the FromCommand mapping that
    // VQ_SetDensity uses.
    if (result != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = byte;
    *density = byte;
    return TOLMARIX_OK;
}

}  // extern "C"
