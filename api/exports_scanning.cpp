// Scanning exports: each routes to the scan of the connected model's driver.
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

// Nothing is scanned here: once the link is open, the path goes as it is to the driver's scan,
// whose answer comes back unchanged. A model with a null entry answers TOLMARIX_NOT_SUPPORTED.
TOLMARIX_API int VQ_Scan(const char* path) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::scan>(path);
}

TOLMARIX_API int VQ_ScanBuf(ScanImage* image) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::scanBuf>(image);
}

TOLMARIX_API int VQ_ScanSelect(const char* path1, const char* path2, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::scanSelect>(path1, path2, mode);
}

// Route takes its arguments by value, which copies the two pointers and not the records, so the
// driver works on the caller's own ScanImage structures.
TOLMARIX_API int VQ_ScanSelectBuf(ScanImage* image1, ScanImage* image2, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::scanSelectBuf>(image1, image2, mode);
}

TOLMARIX_API int VQ_ScanSelectBuf16(ScanImage* image1, ScanImage* image2, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::scanSelectBuf16>(image1, image2, mode);
}

TOLMARIX_API int VQ_ReadScan(ScanImage* image, uint32_t mode) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::readScan>(image, mode);
}

TOLMARIX_API int VQ_ReadScanEndStatus(uint32_t* status) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // Tested before the lookup, so a null pointer answers TOLMARIX_OUT_OF_RANGE even on a model
    // that has no such operation; a closed link still comes first.
    if (status == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::readScanEndStatus>(status);
}

TOLMARIX_API int VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::readScanSelectImage>(image, side);
}

TOLMARIX_API int VQ_ScanPaperEject(uint32_t first, uint32_t direction, uint32_t speed) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::scanPaperEject>(first, direction, speed);
}

// The image travels as an untyped pointer, and Route deduces its argument types from these
// parameters, so the driver's entry receives a void* and three ints.
TOLMARIX_API int VQ_TphScanBuf(void* image, int printImage, int length, int value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::tphScanBuf>(image, printImage, length, value);
}

}  // extern "C"
