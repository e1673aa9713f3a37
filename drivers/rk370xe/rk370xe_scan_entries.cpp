// The RK370XE's scans: one side into a BMP file or into the caller's record.
#include "drivers/rk350/rk350_scan.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_Scan(const char* path) { return rk350::Scan(path, kRk370xeVariant, g_rk370xe); }

// The record's data must hold its width × the line number bytes: the image is received there.
int RK370_VQ_ScanBuf(ScanImage* image) {
    return rk350::ScanBuf(image, kRk370xeVariant, g_rk370xe);
}

}  // namespace tolmarix::rk370xe
