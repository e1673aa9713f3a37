// The RK220K's entries for its scans into the caller's records.
#include "core/connection_state.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_scan.h"
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

namespace {
constexpr SelectScanKind kPlanes = {RK220K_ReadSelectScanData, 0, kLastScanColour};
constexpr SelectScanKind kThreeColour = {RK220K_ReadThreeColorScanData, 1, 3};
}  // namespace

// The raw rows of one side, whatever the colour mode; the record must hold 3 × (line number +
// 246) rows of its width. A colour mode that no reader serves answers 8, and a record without
// data 11, with nothing sent.
int RK220K_VQ_ScanBuf(ScanImage* image) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    if (g_rk220k.scan_color > kLastScanColour) return TOLMARIX_OUT_OF_RANGE;
    if (image == nullptr || image->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    return RK220K_StartAndReadScan(image, 0, 0);
}

int RK220K_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return ScanSelect(front, back, mode, kPlanes);
}

int RK220K_VQ_ScanSelectBuf16(ScanImage* first, ScanImage* second, uint32_t mode) {
    return ScanSelect(first, second, mode, kThreeColour);
}

}  // namespace tolmarix::rk220k
