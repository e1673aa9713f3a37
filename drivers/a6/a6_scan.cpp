/*
 * Runs the A6's scans in a fixed order: test the scanner-on flag, send the preamble's requests,
 * get the band buffers ready, start the scan, then read the image into the records. Buffers come
 * before the start, so a failed allocation leaves no scan running in the device. The steps share
 * the family state and the connection state's hold flag. ScanToFile owns its pixels and hands them
 * to the BMP writer, while the record scans fill the caller's memory. Raw scans to a file are left
 * to the family, with the A6's preamble plugged in.
 */
#include "drivers/a6/a6_scan.h"

#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "drivers/a6/a6_band_reader.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_sheet.h"
#include "drivers/a6/a6_settings.h"
#include "drivers/a6/a6_state.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::a6 {
namespace {

enum class HoldStep { First, Last };

// The scanner-on test, then the pixel size read into the cache, the line number read (and
// dropped) and the hold sequence of the connection state's flag, the hold first or last.
int Preamble(ptw5::Ptw5State& s, HoldStep hold) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // The flag's own value is passed back, so this sends the delays of the hold already in force
    // again and does not switch it.
    if (hold == HoldStep::First) SetHoldByGroup(s, g_useHold);
    int32_t bits = 0;
    ReadPixelDataSize(s, bits);
    uint32_t lines = 0;
    // The image height later comes from s.line_number, not from this reply, and a failure of
    // either read does not stop the scan.
    ptw5::GetLineNumber(lines);
    if (hold == HoldStep::Last) SetHoldByGroup(s, g_useHold);
    return TOLMARIX_OK;
}

// Fits Preamble to the one-argument callback that the family's ScanVariant takes, with the hold
// sent last.
int SelectPreamble(ptw5::Ptw5State& s) { return Preamble(s, HoldStep::Last); }

const ptw5::ScanVariant kA6Scans{nullptr, SelectPreamble};

constexpr int32_t kA6ScanWidth = 864;

bool HasData(const ScanImage* record) { return record != nullptr && record->data != nullptr; }

// A scan started with its buffers ready: the image into the records by the reader the open's
// outcome chose.
struct Scan {
    ptw5::Ptw5State& s;
    bool two_sided = false;
    BandBuffers buffers;

    // The band reader's buffers, when the band reader will read.
    bool prepare() { return !HasVersionWord(s) || buffers.allocate(s, two_sided); }
    bool start(uint16_t& lines) { return ptw5::StartScan(s, g_useHold, two_sided, lines); }
    int read(ScanImage& front, ScanImage* back, uint16_t lines) {
        // This test must stay the same as the one in prepare(), or the band reader could run
        // without its buffers. The line count from the start's reply goes to the whole-image
        // reader alone.
        if (HasVersionWord(s)) return A6_ReadScanBlocks(s, buffers, front, back);
        return A6_ReadWholeImage(s, front, lines, two_sided);
    }
};

}  // namespace

const ptw5::ScanVariant& A6Scans() { return kA6Scans; }

int A6_SaveScanBmp(const char* path, const ScanImage* record, uint32_t pages) {
    if (pages != 1 && pages != 2) return TOLMARIX_OUT_OF_RANGE;
    return SaveScannedBmp(path, record, pages);
}

int ScanToFile(ptw5::Ptw5State& s, const char* path) {
    if (const int refused = Preamble(s, HoldStep::First)) return refused;
    // At one byte per pixel, 1000 lines ask for 864 × 1000 = 864,000 bytes, multiplied as size_t
    // rather than as a 32-bit int.
    const int32_t lines = s.line_number;
    // The readers place 864-pixel rows, whatever scan width the state holds.
    const auto data = shared::AllocateWorkingStorage(size_t{kA6ScanWidth} * lines);
    Scan scan{s};
    if (!data || !scan.prepare()) return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;
    if (!scan.start(reply)) return TOLMARIX_DEVICE_ERROR;
    ScanImage record{kA6ScanWidth, lines, 8, data.get()};
    if (const int failed = scan.read(record, nullptr, reply)) return failed;
    return A6_SaveScanBmp(path, &record, 1);
}

int ScanToRecord(ptw5::Ptw5State& s, ScanImage* record) {
    // Repeats the preamble's own test so that a scanner that is off is reported before a missing
    // record; the preamble's result below can then be dropped.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    Preamble(s, HoldStep::Last);
    Scan scan{s};
    if (!scan.prepare()) return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;
    const bool started = scan.start(reply);
    // The caller's height is replaced by the state's line number even when the start failed; the
    // width is not touched here.
    record->height = s.line_number;
    if (!started) return TOLMARIX_DEVICE_ERROR;
    return scan.read(*record, nullptr, reply);
}

int ScanSelectToRecords(ptw5::Ptw5State& s, ScanImage* front, ScanImage* back, uint32_t mode) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const bool scans = mode == 0 || mode == 3;
    if (scans && !HasData(front)) return TOLMARIX_NO_IMAGE_DATA;
    Preamble(s, HoldStep::Last);
    // The refusal comes after the preamble, so these modes still send its requests. A mode above 5
    // sends them too, needs no record and returns OK without an image.
    if (mode == 1 || mode == 2 || mode == 4 || mode == 5) return TOLMARIX_NOT_SUPPORTED;
    if (!scans) return TOLMARIX_OK;
    Scan scan{s, mode == 3};
    if (!scan.prepare()) return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;
    if (!scan.start(reply)) return TOLMARIX_DEVICE_ERROR;
    return scan.read(*front, back, reply);
}

int A6_ReadBufferDump(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b) {
    return ptw5::PTW5_ReadBufferDump(buffer, a, b);
}

// The A6's entries.
int A6_VQ_Scan(const char* path) { return ScanToFile(g_a6.family, path); }
int A6_VQ_ScanBuf(ScanImage* image) { return ScanToRecord(g_a6.family, image); }
int A6_VQ_ScanSelect(const char* path, const char* /*unused*/, uint32_t mode) {
    // A6Scans() carries the A6's preamble into the family's raw scan, which otherwise would not
    // know the A6's hold sequence.
    return ptw5::ScanRawToFile(g_a6.family, path, mode, A6Scans());
}
int A6_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return ScanSelectToRecords(g_a6.family, front, back, mode);
}

}  // namespace tolmarix::a6
