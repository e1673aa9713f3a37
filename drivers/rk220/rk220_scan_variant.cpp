/*
 * Supplies the RK220's own scan steps. A file scan gets two callbacks, one that readies the record
 * and the read before the scan and one that fills the image afterwards and saves it; a select
 * buffer scan gets its settings sent ahead.
 */
#include "drivers/rk220/rk220_scan_variant.h"

#include "core/connection_state.h"
#include "drivers/rk220/rk220_resolution.h"
#include "drivers/rk220/rk220_resolution_table.h"
#include "drivers/rk220/rk220_support.h"

namespace tolmarix::rk220 {

FileScanOutput BmpFileScan::output() {
    // Both callbacks capture this, so the BmpFileScan must outlive the returned FileScanOutput.
    // The sides stored here become the page count of the file.
    return {[this](int side_count) {
                sides = side_count;
                return AllocateTemporaryRecord(record, g_rk220.line_number, sides) &&
                       PrepareBufferScan(read, sides, g_rk220);
            },
            [this](const char* path) -> int {
                // A stream that fails after some rows have arrived is still saved with what the
                // image holds.
                const shared::StreamResult stream = ReadPreparedImage(read, record.image);
                // A transfer that failed before any line came is no picture of the sheet.
                if (record.image.height == 0 && stream.failed) return TOLMARIX_DEVICE_ERROR;
                return RK220_SaveImageBmp(path, &record.image, static_cast<uint32_t>(sides));
            }};
}

void SelectBufferSettings(Rk220State& s) {
    const bool resends = (s.fw_version == 226 || s.fw_version == 227) && (s.version_word & 1) != 0;
    if (resends) RK220_VQ_SetImageDPI(g_imageDpi, Rk220ResolutionRow, s);
    SetScanMotorSpeed(s, ScanOperation::ScanSelectBuf);
}

}  // namespace tolmarix::rk220
