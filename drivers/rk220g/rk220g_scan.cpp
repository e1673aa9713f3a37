// The RK220G's scans: into the caller's record or into a raw image file, one side or (the select
// scans) both. Its firmware has no read-scan select protocol.
#include "drivers/rk220/rk220_read_scan.h"
#include "drivers/rk220/rk220_scan.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/rk220g_variant.h"

namespace tolmarix::rk220g {

int RK220G_VQ_Scan(const char* path, int index, int flags) {
    return rk220::ScanToFile(path, index, flags, g_rk220g, kRk220gVariant);
}

int RK220G_VQ_ScanBuf(ScanImage* image, int index, int flags) {
    return rk220::ScanToBuffer(image, index, flags, g_rk220g, kRk220gVariant);
}

int RK220G_VQ_ScanSelect(const char* path0, const char* /*path1*/, uint32_t mode) {
    return rk220::SelectScanToFile(path0, mode, g_rk220g, kRk220gVariant);
}

// Sends neither a motor speed nor the resolution before the start.
int RK220G_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* /*image1*/, uint32_t mode) {
    return rk220::SelectScanToBuffer(image0, mode, g_rk220g, kRk220gVariant);
}

// 6, 15, then 4: the firmware does not hold images.
int RK220G_VQ_ReadScan(ScanImage* image, uint32_t mode) {
    return rk220::ReadScan(image, mode, g_rk220g);
}

// 6, 15, then 10.
int RK220G_VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    return rk220::ReadScanSelectImage(image, side, g_rk220g);
}

int RK220G_VQ_ReadScanEndStatus(uint32_t* status) { return rk220::ReadScanEndStatus(status); }

}  // namespace tolmarix::rk220g
