/*
 * Runs scans whose side images stay on the device until they are fetched. ReadScan starts the scan
 * and sets `select_pending`; while that flag stands, ReadScanSelectImage can fetch a side through
 * SelectImage, which polls until an image is ready. Both routes end in RK220_ReadScanImage, which
 * streams one side into the caller's record. A failed poll or fetch request clears the flag, and
 * so does each new ReadScan, whereas a successful fetch leaves it set so that another side can
 * follow.
 */
#include "drivers/rk220/rk220_read_scan.h"

#include <optional>

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/shared/pipe_block_source.h"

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

// A mode of VQ_ReadScan: the sides scanned, the side sent at once (select 1: front, 2: back)
// and whether the back is fetched after it.
struct ReadScanMode {
    uint8_t sides = 0;
    uint8_t select = 0;
    bool fetch_back = false;
};

// `sides` is the number of sides less one. Modes 0 and 3 select no image, so they only start the
// scan and leave fetching to ReadScanSelectImage.
std::optional<ReadScanMode> ModeOf(uint32_t mode) {
    switch (mode) {
        case 0: return ReadScanMode{0, 0};
        case 1: return ReadScanMode{0, 1};
        case 3: return ReadScanMode{1, 0};
        case 4: return ReadScanMode{1, 1};
        case 5: return ReadScanMode{1, 2};
        case 6: return ReadScanMode{1, 1, true};
        default: return std::nullopt;  // nothing is started
    }
}

bool HasData(const ScanImage* image) { return image != nullptr && image->data != nullptr; }

// Polls IN 0x88 until it answers non-zero, a failed poll counting as zero.
void WaitForScanEnd() {
    // Running out of polls is not reported: the caller goes on just as if the scan had ended.
    for (int poll = 0; poll < kEndStatusPolls; ++poll) {
        uint32_t status = 0;
        if (Cmd1_ReadScanEndStatus(status) == 1 && status != 0) return;
    }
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
    // Stays empty for an image that directly follows the start, since no block count was announced
    // for it.
    std::optional<uint32_t> limit;
    if (!first) {
        uint32_t blocks = 0;
        // Without the count the image's end is unknown: the fetch has failed.
        if (Cmd1_ReadScanLines(blocks) != 1) return EndPending(s);
        s.read_scan_lines = blocks;
        limit = blocks;
        if (Cmd1_ReadScanBlock(static_cast<uint8_t>(side)) != 1) return EndPending(s);
    }
    // The stream's outcome is not passed on: the 1 below says that the requests went through, not
    // how many lines arrived.
    ReadSideImage(SideInputs(width, lines, format, s), limit, storage,
                  shared::PipeBlocks(storage.block_buffer(), Usb_BulkRead32K), *record);
    return 1;
}

int SelectImage(ScanImage* record, uint32_t side, ImageReadStorage& storage, Rk220State& s) {
    for (int poll = 0; poll < kEndStatusPolls; ++poll) {
        uint32_t status = 0;
        if (Cmd1_ReadScanEndStatus(status) != 1) return EndPending(s);
        // Only 1 means ready here, so other values keep the loop polling, while WaitForScanEnd
        // stops at any non-zero value.
        if (status != 1) continue;
        // Replaces whatever height the caller set, so the record's data must have room for the
        // line number's rows.
        record->height = s.line_number;
        if (RK220_ReadScanImage(record, kScanWidth, s.line_number, s.pixel_format, side, 0,
                                storage, s) == TOLMARIX_FILE_ERROR)
            return TOLMARIX_FILE_ERROR;
        return TOLMARIX_OK;
    }
    return EndPending(s);
}

int ReadScan(ScanImage* image, uint32_t mode, Rk220State& s) {
    // Cleared before any test, so even a refused call ends the earlier scan's claim to further
    // fetches.
    s.select_pending = 0;
    if (const int refused = ScanPreconditions()) return refused;
    if (!ServesReadScan(s)) return TOLMARIX_DEVICE_ERROR;
    const std::optional<ReadScanMode> m = ModeOf(mode);
    const bool reads = m && m->select != 0;
    ImageReadStorage storage;
    if (reads) {
        if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
        // Storage comes before the start request, so running out of memory cannot leave a started
        // scan with nobody reading it.
        if (!PrepareSideRead(storage, s.line_number, s)) return TOLMARIX_DEVICE_ERROR;
    }
    // Sent for unknown modes as well, which then skip the start and go straight to the final
    // polling. Its answer is not used.
    RK220_SetMotorSpeed(ScanMotorSpeed(s, ScanOperation::ReadScan, g_imageDpi), s);
    if (m) {
        if (Cmd1_StartReadScan(g_useHold, m->sides, 0, 1, m->select) != 1)
            return TOLMARIX_DEVICE_ERROR;
        s.select_pending = 1;
    }
    if (reads) {
        image->height = s.line_number;
        // The start request counts sides from 1 (2 is the back), the fetch from 0. Mode 5 thus
        // selects 2 and reads side 1.
        const uint32_t side = m->select == 2 ? 1 : 0;
        if (RK220_ReadScanImage(image, kScanWidth, s.line_number, s.pixel_format, side, 1, storage,
                                s) == TOLMARIX_FILE_ERROR)
            return TOLMARIX_FILE_ERROR;
        // Mode 6 reads the front first and then the back into the same data, so the back's rows
        // overwrite the front's.
        if (m->fetch_back) {
            image->height = s.line_number;
            if (SelectImage(image, 1, storage, s) == TOLMARIX_FILE_ERROR)
                return TOLMARIX_FILE_ERROR;
        }
    }
    WaitForScanEnd();
    return TOLMARIX_OK;
}

int ReadScanSelectImage(ScanImage* image, uint32_t side, Rk220State& s) {
    if (const int refused = ScanPreconditions()) return refused;
    if (!ServesReadScan(s) || !s.select_pending) return TOLMARIX_FILE_ERROR;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    ImageReadStorage storage;
    if (!PrepareSideRead(storage, s.line_number, s)) return TOLMARIX_DEVICE_ERROR;
    return SelectImage(image, side, storage, s);
}

int ReadScanEndStatus(uint32_t* status) {
    uint32_t value = 0;
    if (Cmd1_ReadScanEndStatus(value) != 1) return TOLMARIX_DEVICE_ERROR;
    *status = value;
    return TOLMARIX_OK;
}

int RK220_VQ_ReadScan(ScanImage* image, uint32_t mode) { return ReadScan(image, mode, g_rk220); }

int RK220_VQ_ReadScanSelectImage(ScanImage* image, uint32_t side) {
    return ReadScanSelectImage(image, side, g_rk220);
}

int RK220_VQ_ReadScanEndStatus(uint32_t* status) { return ReadScanEndStatus(status); }

}  // namespace tolmarix::rk220
