/*
 * Runs a scan from its checks to the finished file or image. Each of the four scan functions first
 * asks ScanPreconditions and then gets its storage, so that a failed allocation returns before any
 * scan is started. Settings go out next, then the start request, and only a started scan is read.
 * The file scans leave storage and reading to the FileScanOutput they are given; the buffer scans
 * carry a PreparedRead from the preparation to the reading.
 */
#include "drivers/rk220/scan_sequences.h"

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_adc.h"
#include "drivers/rk220/rk220_image_reader.h"
#include "drivers/rk220/rk220_scan_support.h"

namespace tolmarix::rk220 {
namespace {

// Both select scans start with this flag and index 0, where the plain scans pass on their caller's
// values.
constexpr uint8_t kSelectFlag = 1;

bool StartScan(int sides, int index, int flags) {
    // The request takes the side count less one: 0 for one side, 1 for two. Index and flags are
    // cut to 16 and 8 bits.
    return Cmd1_StartScan(g_useHold, static_cast<uint8_t>(sides - 1), static_cast<uint16_t>(index),
                          static_cast<uint8_t>(flags)) == 1;
}

bool HasData(const ScanImage* image) { return image != nullptr && image->data != nullptr; }

// 0 stands for a mode that scans nothing; callers must test it before they use the count.
int SelectSides(uint32_t mode) { return mode == 0 ? 1 : mode == 3 ? 2 : 0; }

}  // namespace

bool PrepareBufferScan(PreparedRead& read, int sides, const Rk220State& s) {
    const int32_t lines = s.line_number;
    return PrepareImageRead(read, kScanWidth, lines, s.pixel_format, sides == 2, lines, s);
}

int ScanToFile(const char* path, int index, int flags, Rk220State& s,
               const FileScanOutput& output) {
    if (const int refused = ScanPreconditions()) return refused;
    if (!output.prepare(1)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(s, ScanOperation::Scan);
    // The whole cached block goes out: groups never read or set are read from the device first.
    if (CompleteAdcCache(s) != TOLMARIX_OK || Cmd1_WriteAdcParamBlock(s.adc) != 1)
        return TOLMARIX_DEVICE_ERROR;
    if (!StartScan(1, index, flags)) return TOLMARIX_DEVICE_ERROR;
    return output.finish(path);
}

int SelectScanToFile(const char* path0, uint32_t mode, Rk220State& s,
                     const FileScanOutput& output) {
    if (const int refused = ScanPreconditions()) return refused;
    const int sides = SelectSides(mode);
    if (sides != 0 && !output.prepare(sides)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(s, ScanOperation::ScanSelect);
    if (sides == 0) return TOLMARIX_OK;  // no scan for the other modes
    if (!StartScan(sides, 0, kSelectFlag)) return TOLMARIX_DEVICE_ERROR;
    return output.finish(path0);
}

int ScanToBuffer(ScanImage* image, int index, int flags, Rk220State& s,
                 const ReaderVariant& variant) {
    if (const int refused = ScanPreconditions()) return refused;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    PreparedRead read;
    if (!PrepareBufferScan(read, 1, s)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(s, ScanOperation::ScanBuf);
    // The answer is held back so that the height is set whether or not the scan started.
    // SelectScanToBuffer differs: there a failed start leaves the height alone.
    const bool started = StartScan(1, index, flags);
    image->height = s.line_number;
    if (!started) return TOLMARIX_DEVICE_ERROR;
    ReadPreparedImage(read, *image, variant);
    return TOLMARIX_OK;
}

int SelectScanToBuffer(ScanImage* image0, uint32_t mode, Rk220State& s,
                       const ReaderVariant& variant, void (*settings)(Rk220State& s)) {
    if (const int refused = ScanPreconditions()) return refused;
    const int sides = SelectSides(mode);
    PreparedRead read;
    // For modes that scan nothing the record is never looked at, so a null one is accepted.
    if (sides != 0) {
        if (!HasData(image0)) return TOLMARIX_NO_IMAGE_DATA;
        if (!PrepareBufferScan(read, sides, s)) return TOLMARIX_DEVICE_ERROR;
    }
    if (settings != nullptr) settings(s);
    if (sides == 0) return TOLMARIX_OK;
    if (!StartScan(sides, 0, kSelectFlag)) return TOLMARIX_DEVICE_ERROR;
    image0->height = s.line_number;
    ReadPreparedImage(read, *image0, variant);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
