// Image-parameter exports: resolution, pixel size, line count, colour and grey options, rotation,
// crop and deskew.
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

// The value is not limited to a list of resolutions here; the model's operation receives it as
// given.
TOLMARIX_API int VQ_SetImageDPI(uint32_t dpi) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setImageDPI>(dpi);
}

// Answers from the library's own state without a request to the device. A successful
// identification sets it to 300 for RK350 and RK370XE and to 200 for other models, and a close
// puts the default back.
TOLMARIX_API int VQ_GetImageDPI(uint32_t* dpi) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (dpi == nullptr) return TOLMARIX_OUT_OF_RANGE;
    *dpi = static_cast<uint32_t>(g_imageDpi);
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_SetPixelDataSize(uint32_t size) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setPixelDataSize>(size);
}

// Unlike the resolution, the size is not read from a shared variable here but asked of the model's
// operation, which receives the caller's pointer directly.
TOLMARIX_API int VQ_GetPixelDataSize(uint32_t* size) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (size == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getPixelDataSize>(size);
}

TOLMARIX_API int VQ_SetLineNumber(uint32_t lines) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setLineNumber>(lines);
}

TOLMARIX_API int VQ_GetLineNumber(uint32_t* lines) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // Tested here so that the model's operation is not reached with a null pointer.
    if (lines == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getLineNumber>(lines);
}

// The mode goes on unchecked; which modes exist is a matter for each model.
TOLMARIX_API int VQ_SetScanColor(uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setScanColor>(mode);
}

TOLMARIX_API int VQ_GetScanColor(uint32_t* mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (mode == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getScanColor>(mode);
}

TOLMARIX_API int VQ_SetGrayOption0(uint8_t option) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setGrayOption0>(option);
}

// Three byte arguments in a row: a swapped gain and offset would compile without a warning, so
// keep the order the operation declares.
TOLMARIX_API int VQ_SetGrayOption1(uint8_t side, uint8_t gain, uint8_t offset) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setGrayOption1>(side, gain, offset);
}

TOLMARIX_API int VQ_SetGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setGrayOption2>(side, bright, contrast);
}

TOLMARIX_API int VQ_GetGrayOption(uint32_t* block) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // Only null can be caught here. The block has no length argument, so its size is a contract
    // between the caller and the model's operation.
    if (block == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getGrayOption>(block);
}

// No open test: the option belongs to the library and survives close and open.
TOLMARIX_API int VQ_SetRotateImage(uint32_t rotate) {
    // The model code decides, not the link. It outlasts a close, so the option can be set between
    // two sessions, but an open that fails to identify the device resets the code and the call is
    // then refused.
    if (g_modelCode != kModelRK220 && g_modelCode != kModelRK220G) return TOLMARIX_NOT_SUPPORTED;
    // Stored without a range check, so whatever reads the option must cope with any value.
    g_rotateImage = static_cast<int>(rotate);
    return TOLMARIX_OK;
}

// Needs an open link, unlike the rotation option, because it goes through the model's operation
// rather than straight into a library variable.
TOLMARIX_API int VQ_CropOption(uint32_t option) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::cropOption>(option);
}

TOLMARIX_API int VQ_DeskewOption(uint32_t option) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::deskewOption>(option);
}

// The two images and the angle are handed on without a null test, unlike the out pointers of the
// getters above, so the model's operation sees exactly what the caller passed.
TOLMARIX_API int VQ_GetDeskewImage(ScanImage* first, ScanImage* second, double* angle) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::getDeskewImage>(first, second, angle);
}

// No open test: the file is straightened on the host by the model of the last open.
TOLMARIX_API int VQ_DeskewFile(const char* path) {
    return Route<&ModelOperations::deskewFile>(path);
}

}  // extern "C"
