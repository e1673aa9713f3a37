// Image-parameter exports: resolution, pixel size, line count, colour and grey options, rotation,
// crop and deskew.
#include "api/driver_entries.h"
#include "api/driver_tables.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_SetImageDPI(uint32_t dpi) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return SetDpiEntryFor(g_modelCode)(static_cast<int>(dpi));
}

TOLMARIX_API int VQ_GetImageDPI(uint32_t* dpi) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (dpi == nullptr) return TOLMARIX_OUT_OF_RANGE;
    *dpi = static_cast<uint32_t>(g_imageDpi);
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_SetPixelDataSize(uint32_t size) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_PixelDataSize(size);
        case kModelRK220: return rk220::RK220_VQ_SetPixelDataSize(size);
        case kModelRK370XE: return rk370xe::RK370_VQ_PixelDataSize(size);
        case kModelRK220K: return rk220k::RK220K_VQ_SetPixelDataSize(size);
        case kModelRK220G: return rk220g::RK220G_VQ_SetPixelDataSize(size);
        case kModelPTW5: return ptw5::PTW5_VQ_SetPixelDataSize(static_cast<int32_t>(size));
        case kModelA6: return a6::A6_VQ_SetPixelDataSize(static_cast<int32_t>(size));
        case kModelLV800: return lv800::LV800_VQ_PixelDataSize(size);
        case kModelLV800N: return lv800n::LV800N_VQ_PixelDataSize(size);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetPixelDataSize(uint32_t* size) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (size == nullptr) return TOLMARIX_OUT_OF_RANGE;
    // The PTW5 and A6 drivers report the size signed; it is the same 32-bit variable.
    auto* signedSize = reinterpret_cast<int32_t*>(size);
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetPixelDataSize(size);
        case kModelRK220: return rk220::RK220_VQ_GetPixelDataSize(size);
        case kModelRK370XE: return rk370xe::RK370_VQ_GetPixelDataSize(size);
        case kModelRK220K: return rk220k::RK220K_VQ_GetPixelDataSize(size);
        case kModelRK220G: return rk220g::RK220G_VQ_GetPixelDataSize(size);
        case kModelPTW5: return ptw5::PTW5_VQ_GetPixelDataSize(signedSize);
        case kModelA6: return a6::A6_VQ_GetPixelDataSize(signedSize);
        case kModelLV800: return lv800::LV800_VQ_GetPixelDataSize(size);
        case kModelLV800N: return lv800n::LV800N_VQ_GetPixelDataSize(size);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetLineNumber(uint32_t lines) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetLineNumber(lines);
        case kModelRK220: return rk220::RK220_VQ_SetLineNumber(lines);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetLineNumber(lines);
        case kModelRK220K: return rk220k::RK220K_VQ_SetLineNumber(lines);
        case kModelRK220G: return rk220g::RK220G_VQ_SetLineNumber(lines);
        case kModelPTW5: return ptw5::PTW5_VQ_SetLineNumber(lines);
        case kModelA6: return a6::A6_VQ_SetLineNumber(lines);
        case kModelLV800: return lv800::LV800_VQ_SetLineNumber(lines);
        case kModelLV800N: return lv800n::LV800N_VQ_SetLineNumber(lines);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetLineNumber(uint32_t* lines) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (lines == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetLineNumber(lines);
        case kModelRK220: return rk220::RK220_VQ_GetLineNumber(lines);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetLineNumber(lines);
        case kModelRK220K: return rk220k::RK220K_VQ_GetLineNumber(lines);
        case kModelRK220G: return rk220g::RK220G_VQ_GetLineNumber(lines);
        case kModelPTW5: return ptw5::PTW5_VQ_GetLineNumber(lines);
        case kModelA6: return a6::A6_VQ_GetLineNumber(lines);
        case kModelLV800: return lv800::LV800_VQ_GetLineNumber(lines);
        case kModelLV800N: return lv800n::LV800N_VQ_GetLineNumber(lines);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetScanColor(uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_SetScanColor(static_cast<uint8_t>(mode));
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_GetScanColor(uint32_t* mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (mode == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    // The driver delivers one byte; the caller's whole word receives it.
    uint8_t byte = 0;
    const int result = rk220k::RK220K_VQ_GetScanColor(&byte);
    if (result == TOLMARIX_OK) *mode = byte;
    return result;
}

TOLMARIX_API int VQ_SetGrayOption0(uint8_t option) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220G) return rk220g::RK220G_VQ_SetGrayOption0(option);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_SetGrayOption1(uint8_t side, uint8_t gain, uint8_t offset) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220G) return rk220g::RK220G_VQ_SetGrayOption1(side, gain, offset);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_SetGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220G) return rk220g::RK220G_VQ_SetGrayOption2(side, bright, contrast);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_GetGrayOption(uint32_t* block) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (block == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (g_modelCode == kModelRK220G)
        return rk220g::RK220G_VQ_GetGrayOption(reinterpret_cast<uint8_t*>(block));
    return TOLMARIX_NOT_SUPPORTED;
}

// No open test: the option belongs to the library and survives close and open.
TOLMARIX_API int VQ_SetRotateImage(uint32_t rotate) {
    if (g_modelCode != kModelRK220 && g_modelCode != kModelRK220G) return TOLMARIX_NOT_SUPPORTED;
    g_rotateImage = static_cast<int>(rotate);
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_CropOption(uint32_t option) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK350) return rk350::RK350_VQ_CropOption(option);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_DeskewOption(uint32_t option) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_DeskewOption(option);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_GetDeskewImage(ScanImage* first, ScanImage* second, double* angle) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_GetDeskewImage(first, second, angle);
    return TOLMARIX_NOT_SUPPORTED;
}

// No open test: the file is straightened on the host by the model of the last open.
TOLMARIX_API int VQ_DeskewFile(const char* path) {
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_DeskewFile(path);
    return TOLMARIX_NOT_SUPPORTED;
}

}  // extern "C"
