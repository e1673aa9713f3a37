// The RK220's scans: into the caller's record or into a BMP file, one side or (the select scans)
// both.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_scan_variant.h"
#include "drivers/rk220/scan_sequences.h"

namespace tolmarix::rk220 {

int RK220_VQ_Scan(const char* path, int index, int flags) {
    BmpFileScan scan;
    return ScanToFile(path, index, flags, g_rk220, scan.output());
}

int RK220_VQ_ScanBuf(ScanImage* image, int index, int flags) {
    return ScanToBuffer(image, index, flags, g_rk220, {});
}

int RK220_VQ_ScanSelect(const char* path0, const char* /*path1*/, uint32_t mode) {
    BmpFileScan scan;
    return SelectScanToFile(path0, mode, g_rk220, scan.output());
}

int RK220_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* /*image1*/, uint32_t mode) {
    return SelectScanToBuffer(image0, mode, g_rk220, {}, SelectBufferSettings);
}

}  // namespace tolmarix::rk220
