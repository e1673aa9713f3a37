// The RK220's scans: into the caller's record or into a BMP file, one side or (the select scans)
// both.
#include "api/connection_state.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_adc.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_image_reader.h"
#include "drivers/rk220/rk220_resolution.h"
#include "drivers/rk220/rk220_resolution_table.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220/rk220_support.h"

namespace tolmarix::rk220 {
namespace {

constexpr uint8_t kSelectFlag = 1;

void SetScanMotorSpeed(ScanOperation op) {
    RK220_SetMotorSpeed(ScanMotorSpeed(g_rk220, op, g_imageDpi), g_rk220);
}

bool StartScan(int sides, int index, int flags) {
    return Cmd1_StartScan(g_useHold, static_cast<uint8_t>(sides - 1), static_cast<uint16_t>(index),
                          static_cast<uint8_t>(flags)) == 1;
}

bool HasData(const ScanImage* image) { return image != nullptr && image->data != nullptr; }

bool PrepareBufferScan(PreparedRead& read, int sides) {
    const int32_t lines = g_rk220.line_number;
    return PrepareImageRead(read, kScanWidth, lines, g_rk220.pixel_format, sides == 2, lines);
}

// Scans to a file: the temporary record and the read are made ready before anything is sent.
struct FileScan {
    PreparedRead read;
    TemporaryRecord record;
    int sides = 1;

    bool prepare(int side_count) {
        sides = side_count;
        return AllocateTemporaryRecord(record, g_rk220.line_number, sides) &&
               PrepareBufferScan(read, sides);
    }
    // The started scan to its end, then the BMP file: the writer's answer.
    int finish(const char* path) {
        ReadPreparedImage(read, record.image);
        return RK220_SaveImageBmp(path, &record.image, static_cast<uint32_t>(sides));
    }
};

int SelectSides(uint32_t mode) { return mode == 0 ? 1 : mode == 3 ? 2 : 0; }

bool SendsResolutionAgain(const Rk220State& s) {
    return (s.fw_version == 226 || s.fw_version == 227) && (s.version_word & 1) != 0;
}

}  // namespace

int RK220_VQ_Scan(const char* path, int index, int flags) {
    if (const int refused = ScanPreconditions()) return refused;
    FileScan scan;
    if (!scan.prepare(1)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(ScanOperation::Scan);
    // The whole cached block goes out: groups never read or set are read from the device first.
    if (CompleteAdcCache(g_rk220) != TOLMARIX_OK || Cmd1_WriteAdcParamBlock(g_rk220.adc) != 1)
        return TOLMARIX_DEVICE_ERROR;
    if (!StartScan(1, index, flags)) return TOLMARIX_DEVICE_ERROR;
    return scan.finish(path);
}

int RK220_VQ_ScanBuf(ScanImage* image, int index, int flags) {
    if (const int refused = ScanPreconditions()) return refused;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    PreparedRead read;
    if (!PrepareBufferScan(read, 1)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(ScanOperation::ScanBuf);
    const bool started = StartScan(1, index, flags);
    image->height = g_rk220.line_number;
    if (!started) return TOLMARIX_DEVICE_ERROR;
    ReadPreparedImage(read, *image);
    return TOLMARIX_OK;
}

int RK220_VQ_ScanSelect(const char* path0, const char* /*path1*/, uint32_t mode) {
    if (const int refused = ScanPreconditions()) return refused;
    const int sides = SelectSides(mode);
    FileScan scan;
    if (sides != 0 && !scan.prepare(sides)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(ScanOperation::ScanSelect);
    if (sides == 0) return TOLMARIX_OK;  // no scan for the other modes
    if (!StartScan(sides, 0, kSelectFlag)) return TOLMARIX_DEVICE_ERROR;
    return scan.finish(path0);
}

int RK220_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* /*image1*/, uint32_t mode) {
    if (const int refused = ScanPreconditions()) return refused;
    const int sides = SelectSides(mode);
    PreparedRead read;
    if (sides != 0) {
        if (!HasData(image0)) return TOLMARIX_NO_IMAGE_DATA;
        if (!PrepareBufferScan(read, sides)) return TOLMARIX_DEVICE_ERROR;
    }
    if (SendsResolutionAgain(g_rk220))
        RK220_VQ_SetImageDPI(g_imageDpi, Rk220ResolutionRow, g_rk220);
    SetScanMotorSpeed(ScanOperation::ScanSelectBuf);
    if (sides == 0) return TOLMARIX_OK;
    if (!StartScan(sides, 0, kSelectFlag)) return TOLMARIX_DEVICE_ERROR;
    image0->height = g_rk220.line_number;
    ReadPreparedImage(read, *image0);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
