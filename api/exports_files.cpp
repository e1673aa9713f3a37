// File exports: an image record as a BMP file.
#include "api/driver_entries.h"
#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_SaveBMP(const char* path, ScanImage* image, uint32_t pages) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220K:
            // The colour model writes its own formats, the three-colour one for 16 bits.
            if (image != nullptr && image->bits == 16) return rk220k::RK220K_VQ_SaveBMP16(path, image);
            return rk220k::RK220K_VQ_SaveBMP(path, image);
        case kModelRK220:
        case kModelRK220G:
        case kModelA6: return SaveBmp(path, image, pages);
        default: return SaveBmp(path, image, 1);  // every other code writes one page
    }
}

TOLMARIX_API int VQ_SaveBMP16(const char* path, ScanImage* image, uint32_t /*pages*/) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_SaveBMP16(path, image);
    return TOLMARIX_NOT_SUPPORTED;
}

}  // extern "C"
