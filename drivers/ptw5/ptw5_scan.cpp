/*
 * Runs the family's scans, with Ptw5State carrying width, pixel code, line number and speeds from
 * step to step. A variant's preamble brings the device and state up to date; scans into records
 * then apply the mode table, size the transfer buffer, send the start request and read bands from
 * the pipe. That order matters, since the table is picked by the motor speed and the buffer is
 * sized by the pixel code. Raw scans skip the table and take their length from the device's reply
 * to the start request.
 */
#include "drivers/ptw5/ptw5_scan.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/rk220/rk220_raw_readers.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::ptw5 {
namespace {

constexpr uint8_t kScanParameter = 1;  // bit 2 of every scan start's wValue
constexpr uint32_t kFeedPauseMs = 200;
constexpr uint32_t kTurnPauseMs = 250;

// Shared by both reverse-pass delays, which differ only at speed 6: speed 3 gives 8 for either,
// speed 6 gives 1 for R1 and 3 for R2.
uint32_t Delay(uint32_t speed, uint32_t at6) {
    if (speed == 1 || speed == 2) return 11;
    if (speed == 3) return 8;
    if (speed == 4) return 2;
    return speed == 6 ? at6 : 1;
}

bool HasData(const ScanImage* record) { return record != nullptr && record->data != nullptr; }

// The scanner-on test, then the device's pixel code into the cache, the line number read (and
// dropped), the default motor speed and the hold delay of the connection state's flag.
int Preamble(Ptw5State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    int32_t bits = 0;
    GetPixelDataSize(s, bits);
    uint32_t lines = 0;
    GetLineNumber(lines);
    // On success this leaves s.motor_speed at the default, from which the mode tables applied
    // later pick their column.
    PTW5_SetMotorSpeed(static_cast<uint16_t>(s.default_motor_speed), s);
    SetUseHold(s, g_useHold);
    return TOLMARIX_OK;
}

// Request 0x86: with the hold flag wValue 6 and the scan-start index, without it wValue 0.
bool StartReversePass(const Ptw5State& s) {
    uint16_t lines = 0;
    // Without the hold flag the plain side request is used, which carries no scan-start index.
    if (g_useHold) return Cmd2_StartScanSelectExB(1, 0, s.scan_start_index, kScanParameter, lines) == 1;
    return Cmd2_StartScanSide(0, lines) == 1;
}

const ScanVariant kPtw5Scans{&Ptw5ScanModes(), Preamble};

int ReadSides(TransferBuffer& buffer, std::span<const SideTarget> sides, int32_t lines,
              int32_t capacity) {
    // The device sends whole transfers, so the count read is rounded up while capacity limits the
    // rows stored.
    const int32_t expected = WholeBands(lines);
    const BandReadResult r = ReadBands(PipeBands({buffer.data.get(), buffer.bytes}), buffer.geometry,
                                       expected, capacity, sides);
    // A read that stops part way still answers 0; only one in which nothing arrived is a device
    // error.
    return expected > 0 && !r.arrived ? TOLMARIX_DEVICE_ERROR : TOLMARIX_OK;
}

}  // namespace

const ScanVariant& Ptw5Scans() { return kPtw5Scans; }

bool StartScan(const Ptw5State& s, uint8_t hold, bool two_sided, uint16_t& lines) {
    return Cmd2_StartScan(hold, two_sided ? 1 : 0, s.scan_start_index, kScanParameter, lines) == 1;
}

uint32_t ReversePassDelayR1(uint32_t speed) { return Delay(speed, 1); }
uint32_t ReversePassDelayR2(uint32_t speed) { return Delay(speed, 3); }

// Call it after the preamble and before the start request: the size comes from the width and pixel
// code the state holds at that moment.
bool TransferBuffer::allocate(const Ptw5State& s, int sides) {
    geometry = BandGeometryOf(s.scan_width, s.pixel_code);
    bytes = TransferBytes(geometry, sides);
    data = shared::AllocateWorkingStorage(bytes);
    if (data) std::memset(data.get(), 0, bytes);
    return data != nullptr;
}

int PTW5_ReadScanBlocks(TransferBuffer& buffer, ScanImage& record, int32_t lines,
                        int32_t capacity, RowOrder order) {
    const SideTarget side[] = {{&record, order}};
    // The smaller of the two limits the rows stored, while the pipe is still read for all of
    // `lines`.
    return ReadSides(buffer, side, lines, std::min(lines, capacity));
}

int PTW5_ReadDuplexBlocks(TransferBuffer& buffer, ScanImage& front, ScanImage& back,
                          int32_t lines, int32_t capacity) {
    const SideTarget sides[] = {{&front, RowOrder::Mirrored}, {&back, RowOrder::PixelsSwapped}};
    return ReadSides(buffer, sides, lines, std::min(lines, capacity));
}

std::unique_ptr<uint8_t[]> ReadWholeLines(const Ptw5State& s, uint32_t lines, bool two_sided,
                                          uint32_t& bytes) {
    const BandGeometry g = BandGeometryOf(s.scan_width, s.pixel_code);
    // Computed in 64 bits so that a size past UINT32_MAX is seen and refused instead of wrapping
    // to a small one.
    const uint64_t total = uint64_t{g.line_bytes} * lines * (two_sided ? 2 : 1);
    if (total > UINT32_MAX) return nullptr;
    bytes = static_cast<uint32_t>(total);
    auto data = shared::AllocateWorkingStorage(bytes);
    uint32_t moved = 0;
    if (!data || Usb_BulkReadChunked(data.get(), bytes, kPiece16K, &moved) != 1 || moved != bytes)
        return nullptr;
    return data;
}

int PTW5_ReadRawToFile(const char* path, const Ptw5State& s, uint32_t lines, bool two_sided) {
    if (path == nullptr) return TOLMARIX_DEVICE_ERROR;
    uint32_t moved = 0;
    // The whole read comes before the file is opened, so a failed or short read leaves an existing
    // file at the path untouched.
    const auto data = ReadWholeLines(s, lines, two_sided, moved);
    if (!data) return TOLMARIX_DEVICE_ERROR;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return TOLMARIX_DEVICE_ERROR;
    const bool written = std::fwrite(data.get(), 1, moved, file) == moved;
    // Closing flushes buffered bytes and can fail too, so its result counts as much as the
    // write's.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return TOLMARIX_OK;
    std::remove(path);  // no half-written file is left behind
    return TOLMARIX_DEVICE_ERROR;
}

int ScanToFile(Ptw5State& s, const ScanVariant& v, const char* path) {
    if (const int refused = v.preamble(s)) return refused;
    AdcParamBlock block = s.adc;
    // The block is written whole, speed included, so the speed the preamble set is put into the
    // copy; otherwise the write would bring back the one in s.adc.
    block.Scan_motor_speed = s.motor_speed;
    if (Cmd2_WriteAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    ApplyScanModeTable(s, *v.modes, 0);
    const int32_t lines = s.line_number;
    // One byte a pixel, matching the 8-bit record below. The record only points at this storage,
    // which must live until the BMP has been saved.
    const auto data = shared::AllocateWorkingStorage(static_cast<size_t>(s.scan_width) * lines);
    TransferBuffer buffer;
    if (!data || !buffer.allocate(s, 1)) return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;
    if (!StartScan(s, g_useHold, false, reply)) return TOLMARIX_DEVICE_ERROR;
    ScanImage record{s.scan_width, lines, 8, data.get()};
    if (const int failed = PTW5_ReadScanBlocks(buffer, record, lines, lines, RowOrder::Mirrored))
        return failed;
    return SaveScannedBmp(path, &record, 1);
}

// The caller's data must have room for s.line_number rows: the capacity comes from the state, and
// the record's incoming height is overwritten, not used as a limit.
int ScanToRecord(Ptw5State& s, const ScanVariant& v, ScanImage* record) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    // The result can be dropped because the preamble's one refusal, a scanner that is off, was
    // tested above.
    v.preamble(s);
    ApplyScanModeTable(s, *v.modes, 0);
    TransferBuffer buffer;
    if (!buffer.allocate(s, 1)) return TOLMARIX_DEVICE_ERROR;
    uint16_t reply = 0;
    const bool started = StartScan(s, g_useHold, false, reply);
    // Set before the start result is looked at, so the record has the new height after a failed
    // start as well.
    record->height = s.line_number;
    if (!started) return TOLMARIX_DEVICE_ERROR;
    return PTW5_ReadScanBlocks(buffer, *record, s.line_number, s.line_number, RowOrder::Mirrored);
}

int ScanRawToFile(Ptw5State& s, const char* path, uint32_t mode, const ScanVariant& v) {
    if (const int refused = v.preamble(s)) return refused;
    // Other modes answer 0 once the preamble has run, with no scan started and no file made.
    if (mode != 0 && mode != 3) return TOLMARIX_OK;
    const bool two_sided = mode == 3;
    uint16_t lines = 0;
    if (!StartScan(s, g_useHold, two_sided, lines)) return TOLMARIX_DEVICE_ERROR;
    return PTW5_ReadRawToFile(path, s, lines, two_sided);
}

int ScanSelectToRecords(Ptw5State& s, const ScanVariant& v, ScanImage* front, ScanImage* back,
                        uint32_t mode) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // Modes 0, 2 and 3 fill the front and modes 1, 2 and 3 the back. A missing record is refused
    // here, before any request is sent.
    const bool needs_front = mode == 0 || mode == 2 || mode == 3;
    const bool needs_back = mode >= 1 && mode <= 3;
    if ((needs_front && !HasData(front)) || (needs_back && !HasData(back)))
        return TOLMARIX_NO_IMAGE_DATA;
    v.preamble(s);
    // On class 3, mode 2 scans its front with mode 0's table and changes to mode 1's before the
    // back pass.
    ApplyScanModeTable(s, *v.modes, s.firmware_class == 3 && mode == 2 ? 0 : mode);
    const int32_t lines = s.line_number;
    TransferBuffer buffer;
    if (needs_front || needs_back) {
        // Only mode 3 brings both sides in one stream; mode 2 uses the same one-side buffer for
        // its two passes in turn.
        if (!buffer.allocate(s, mode == 3 ? 2 : 1)) return TOLMARIX_DEVICE_ERROR;
    }
    uint16_t reply = 0;
    switch (mode) {
        case 0:
            if (!StartScan(s, g_useHold, false, reply)) return TOLMARIX_DEVICE_ERROR;
            return PTW5_ReadScanBlocks(buffer, *front, lines, front->height, RowOrder::Mirrored);
        case 1: {
            // PTW5_KM_HDelay overwrites s.hdelay on success, so the delay is saved before the
            // eject values go out and is restored after request 0xC7.
            const auto kept = static_cast<uint32_t>(s.hdelay);
            PTW5_SetMotorSpeed(static_cast<uint16_t>(s.eject_speed), s);
            PTW5_KM_HDelay(HoldDelayFor(static_cast<uint32_t>(s.eject_speed)), s);
            Cmd2_ReqC7();
            PTW5_KM_HDelay(kept, s);
            PlatformSleepMs(kFeedPauseMs);
            PTW5_SetMotorSpeed(static_cast<uint16_t>(s.default_motor_speed), s);
            // Follows the return to the default speed, because the delay is looked up from the
            // speed now in the state.
            if (g_useHold) PTW5_KM_HDelay(ReversePassDelayR1(s.motor_speed), s);
            if (!StartReversePass(s)) return TOLMARIX_DEVICE_ERROR;
            return PTW5_ReadScanBlocks(buffer, *back, lines, back->height, RowOrder::AsSent);
        }
        case 2: {
            PTW5_KM_HDelay(HoldDelayFor(s.motor_speed), s);
            // Hold is passed as 1 whatever g_useHold says, since the back pass needs the sheet
            // still held.
            if (!StartScan(s, 1, false, reply)) return TOLMARIX_DEVICE_ERROR;
            if (const int failed =
                    PTW5_ReadScanBlocks(buffer, *front, lines, front->height, RowOrder::Mirrored))
                return failed;
            PlatformSleepMs(kTurnPauseMs);
            if (s.firmware_class == 3) ApplyScanModeTable(s, *v.modes, 1);
            // Uses R2, the delay for a back pass that follows a front pass: 3 instead of 1 at
            // speed 6.
            if (g_useHold) PTW5_KM_HDelay(ReversePassDelayR2(s.motor_speed), s);
            if (!StartReversePass(s)) return TOLMARIX_DEVICE_ERROR;
            return PTW5_ReadScanBlocks(buffer, *back, lines, back->height, RowOrder::AsSent);
        }
        case 3:
            if (!StartScan(s, g_useHold, true, reply)) return TOLMARIX_DEVICE_ERROR;
            // Lengths come from the two records here, not from s.line_number as in the other
            // modes.
            return PTW5_ReadDuplexBlocks(buffer, *front, *back, front->height, back->height);
        case 4:
        case 5: return TOLMARIX_NOT_SUPPORTED;
        // Reached for modes of 6 and above, after the preamble but with no table, buffer or scan.
        default: return TOLMARIX_OK;
    }
}

int PTW5_ReadBufferDump(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return rk220::ReadRawBuffer(buffer, a, b, ReadPipeAtOnce);
}

// The PTW5's entries.
int PTW5_VQ_Scan(const char* path) { return ScanToFile(g_ptw5, Ptw5Scans(), path); }
int PTW5_VQ_ScanBuf(ScanImage* image) { return ScanToRecord(g_ptw5, Ptw5Scans(), image); }
// Only the first path is written; for two-sided mode 3 both sides go into that one file.
int PTW5_VQ_ScanSelect(const char* path, const char* /*unused*/, uint32_t mode) {
    return ScanRawToFile(g_ptw5, path, mode);
}
int PTW5_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return ScanSelectToRecords(g_ptw5, Ptw5Scans(), front, back, mode);
}

}  // namespace tolmarix::ptw5
