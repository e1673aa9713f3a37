// Scanning exports: each routes to the scan of the connected model's driver.
#include "api/driver_entries.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_Scan(const char* path) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_Scan(path);
        case kModelRK220: return rk220::RK220_VQ_Scan(path, 0, 0);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_Scan(path);
        case kModelRK220G: return rk220g::RK220G_VQ_Scan(path, 0, 0);
        case kModelPTW5: return ptw5::PTW5_VQ_Scan(path);
        case kModelA6: return a6::A6_VQ_Scan(path);
        case kModelLV800: return lv800::LV800_VQ_Scan(path);
        case kModelLV800N: return lv800n::LV800N_VQ_Scan(path);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ScanBuf(ScanImage* image) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_ScanBuf(image);
        case kModelRK220: return rk220::RK220_VQ_ScanBuf(image, 0, 0);
        case kModelRK370XE: return rk370xe::RK370_VQ_ScanBuf(image);
        case kModelRK220K: return rk220k::RK220K_VQ_ScanBuf(image);
        case kModelRK220G: return rk220g::RK220G_VQ_ScanBuf(image, 0, 0);
        case kModelPTW5: return ptw5::PTW5_VQ_ScanBuf(image);
        case kModelA6: return a6::A6_VQ_ScanBuf(image);
        case kModelLV800: return lv800::LV800_VQ_ScanBuf(image);
        case kModelLV800N: return lv800n::LV800N_VQ_ScanBuf(image);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ScanSelect(const char* path1, const char* path2, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_ScanSelect(path1, path2, static_cast<int>(mode));
        case kModelRK220: return rk220::RK220_VQ_ScanSelect(path1, path2, mode);
        case kModelRK220G: return rk220g::RK220G_VQ_ScanSelect(path1, path2, mode);
        case kModelPTW5: return ptw5::PTW5_VQ_ScanSelect(path1, path2, mode);
        case kModelA6: return a6::A6_VQ_ScanSelect(path1, path2, mode);
        case kModelLV800: return lv800::LV800_VQ_ScanSelect(path1, path2, mode, 0);
        case kModelLV800N: return lv800n::LV800N_VQ_ScanSelect(path1, path2, mode);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350:
            return rk350::RK350_VQ_ScanSelectBuf(image1, image2, static_cast<int>(mode));
        case kModelRK220: return rk220::RK220_VQ_ScanSelectBuf(image1, image2, mode);
        case kModelRK220K: return rk220k::RK220K_VQ_ScanSelectBuf(image1, image2, mode);
        case kModelRK220G: return rk220g::RK220G_VQ_ScanSelectBuf(image1, image2, mode);
        case kModelPTW5: return ptw5::PTW5_VQ_ScanSelectBuf(image1, image2, mode);
        case kModelA6: return a6::A6_VQ_ScanSelectBuf(image1, image2, mode);
        case kModelLV800: return lv800::LV800_VQ_ScanSelectBuf(image1, image2, mode, 0);
        case kModelLV800N: return lv800n::LV800N_VQ_ScanSelectBuf(image1, image2, mode);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ScanSelectBuf16(ScanImage* image1, ScanImage* image2, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_ScanSelectBuf16(image1, image2, mode);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_ReadScan(ScanImage* image, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_ReadScan(image, mode);
        case kModelRK220G: return rk220g::RK220G_VQ_ReadScan(image, mode);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ReadScanEndStatus(uint32_t* status) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (status == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_ReadScanEndStatus(status);
        case kModelRK220G: return rk220g::RK220G_VQ_ReadScanEndStatus(status);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_ReadScanSelectImage(image, side);
        case kModelRK220G: return rk220g::RK220G_VQ_ReadScanSelectImage(image, side);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_ScanPaperEject(uint32_t first, uint32_t direction, uint32_t speed) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // The drivers take the three values signed, as they arrive.
    const auto a = static_cast<int32_t>(first);
    const auto d = static_cast<int32_t>(direction);
    const auto s = static_cast<int32_t>(speed);
    switch (g_modelCode) {
        case kModelPTW5: return ptw5::PTW5_VQ_ScanPaperEject(a, d, s);
        case kModelA6: return a6::A6_VQ_ScanPaperEject(a, d, s);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_TphScanBuf(void* image, int printImage, int length, int value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    auto* record = static_cast<ScanImage*>(image);
    const auto p = static_cast<uint32_t>(printImage);
    const auto l = static_cast<uint32_t>(length);
    const auto v = static_cast<uint32_t>(value);
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_TphScanBuf(record, p, l, v);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_TphScanBuf(record, p, l, v);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

}  // extern "C"
