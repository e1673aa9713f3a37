// The LV800N's scan entries. The second record of VQ_ScanSelectBuf is not used.
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_scan.h"

namespace tolmarix::lv800n {

int LV800N_VQ_Scan(const char* path) { return LV800N_Scan(path, g_lv800n); }

int LV800N_VQ_ScanBuf(ScanImage* image) { return LV800N_ScanBuf(image, g_lv800n); }

int LV800N_VQ_ScanSelect(const char* forwardPath, const char* reversePath, uint32_t mode) {
    return LV800N_ScanSelect(forwardPath, reversePath, mode, g_lv800n);
}

int LV800N_VQ_ScanSelectBuf(ScanImage* image1, ScanImage*, uint32_t mode) {
    return LV800N_ScanSelectBuf(image1, mode, g_lv800n);
}

}  // namespace tolmarix::lv800n
