#include "drivers/rk220/rk220_read_scan.h"

#include <optional>

#include "api/connection_state.h"
#include "device/command_set1.h"
#include "device/usb_link.h"
#include "drivers/rk220/pipe_block_source.h"
#include "drivers/rk220/rk220_scan_support.h"

namespace tolmarix::rk220 {
namespace {

ImageReadInputs SideInputs(int32_t width, int32_t lines, int32_t format, const Rk220State& s) {
    ImageReadInputs in;
    in.version_byte = s.fw_version;
    in.dpi = g_imageDpi;
    in.format_code = format;
    in.width = width;
    in.lines = lines;
    return in;
}

int EndPending(Rk220State& s) {
    s.select_pending = 0;
    return TOLMARIX_FILE_ERROR;
}

}  // namespace

bool ServesReadScan(const Rk220State& s) { return s.fw_version == 138 || s.fw_version == 140; }

bool PrepareSideRead(ImageReadStorage& storage, int32_t lines, const Rk220State& s) {
    return AllocateImageRead(SideInputs(kScanWidth, lines, s.pixel_format, s), lines, storage);
}

int RK220_ReadScanImage(ScanImage* record, int32_t width, int32_t lines, int32_t format,
                        uint32_t side, int first, ImageReadStorage& storage, Rk220State& s) {
    if (!ServesReadScan(s) || !s.select_pending) return TOLMARIX_FILE_ERROR;
    s.read_scan_lines = 0;  // the blocks the device announces for the image
    std::optional<uint32_t> limit;
    if (!first) {
        uint32_t blocks = 0;
        // Without the count the image's end is unknown: the fetch has failed.
        if (Cmd1_ReadScanLines(blocks) != 1) return EndPending(s);
        s.read_scan_lines = blocks;
        limit = blocks;
        if (Cmd1_ReadScanBlock(static_cast<uint8_t>(side)) != 1) return EndPending(s);
    }
    ReadSideImage(SideInputs(width, lines, format, s), limit, storage,
                  PipeBlocks(storage.block_buffer(), Usb_BulkRead32K), *record);
    return 1;
}

int SelectImage(ScanImage* record, uint32_t side, ImageReadStorage& storage, Rk220State& s) {
    for (int poll = 0; poll < kEndStatusPolls; ++poll) {
        uint32_t status = 0;
        if (Cmd1_ReadScanEndStatus(status) != 1) return EndPending(s);
        if (status != 1) continue;
        record->height = s.line_number;
        if (RK220_ReadScanImage(record, kScanWidth, s.line_number, s.pixel_format, side, 0,
                                storage, s) == TOLMARIX_FILE_ERROR)
            return TOLMARIX_FILE_ERROR;
        return TOLMARIX_OK;
    }
    return EndPending(s);
}

}  // namespace tolmarix::rk220
