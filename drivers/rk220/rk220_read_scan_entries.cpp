// The RK220's read-scan select exports: start a scan whose images the device holds, fetch the
// image of a side, and the scan-end status.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_read_scan.h"

namespace tolmarix::rk220 {

int RK220_VQ_ReadScan(ScanImage* image, uint32_t mode) { return ReadScan(image, mode, g_rk220); }

int RK220_VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    return ReadScanSelectImage(image, side, g_rk220);
}

int RK220_VQ_ReadScanEndStatus(uint32_t* status) { return ReadScanEndStatus(status); }

}  // namespace tolmarix::rk220
