// File exports: an image record as a BMP file.
#include "api/operations_lookup.h"
#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_SaveBMP(const char* path, ScanImage* image, uint32_t pages) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const auto save = OperationsFor(g_modelCode).saveBMP;
    if (save != nullptr) return save(path, image, pages);
    return SaveBmp(path, image, 1);  // the models without a writer of their own: one page
}

TOLMARIX_API int VQ_SaveBMP16(const char* path, ScanImage* image, uint32_t pages) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::saveBMP16>(path, image, pages);
}

}  // extern "C"
