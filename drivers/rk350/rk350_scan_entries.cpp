// The RK350's scans and the crop option.
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_scan.h"

namespace tolmarix::rk350 {

int RK350_VQ_Scan(const char* path) { return Scan(path, kRk350Variant, g_rk350); }
int RK350_VQ_ScanBuf(ScanImage* image) { return ScanBuf(image, kRk350Variant, g_rk350); }

// The served firmware sends one side: the second path and record are not used.
int RK350_VQ_ScanSelect(const char* path1, const char* /*path2*/, int option) {
    return ScanSelect(path1, option, kRk350Variant, g_rk350);
}
int RK350_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* /*image2*/, int option) {
    return ScanSelectBuf(image1, option, kRk350Variant, g_rk350);
}

int RK350_VQ_CropOption(uint32_t value) {
    g_rk350.crop_option = value;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
