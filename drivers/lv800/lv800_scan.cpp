/*
 * Starts scans on the device, pulls the image stream from the pipe and delivers it as a caller's
 * record, a BMP file or a headerless raw file. Data takes one of two paths: the band reader fills
 * a ScanImage, or LV800_SaveRawScan collects the whole stream in working storage and then writes
 * it out. The start has to succeed before either read. Raw files are sized by the line count the
 * start returns, record and BMP scans by the line number in the state. LV800_Scan and
 * LV800_ScanBuf resend settings first and then run a front scan.
 */
#include "drivers/lv800/lv800_scan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/param_records.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kModeFront = 0;
constexpr uint32_t kModeReversePass = 1;
constexpr uint32_t kModeBothSides = 3;
// Start parameter of the two-sided raw file; the two-sided record scan sends the state's
// select_param instead.
constexpr uint8_t kBothSidesParam = 1;
constexpr uint32_t kUnheldScanRDelay = 76;

// The LV800 sends the connection state's use-hold flag.
bool StartScan(StartRequest request, bool both_sides, uint8_t param, uint8_t select,
               uint16_t& length) {
    // Six arguments pick the public overload, so this is no recursion. g_useHold is read at the
    // moment of the start, after any change the caller made to it.
    return StartScan(request, both_sides, g_useHold, param, select, length);
}

bool ReadBands(ScanImage& record, bool both_sides, const Lv800State& s) {
    const BandScan scan{s.pixel_format, s.line_number, both_sides};
    return LV800_ReadScanBands(record, scan, ReadBandTransfer) == BandReadResult::Complete;
}

// Closes a file that its unique_ptr still owns. WriteWhole releases the pointer before its own
// fclose, so the file is not closed twice.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WriteWhole(const char* path, const uint8_t* bytes, size_t size) {
    if (path == nullptr || path[0] == '\0') return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file) return false;
    bool ok = size == 0 || std::fwrite(bytes, 1, size, file.get()) == size;
    // fclose flushes buffered bytes and can fail after a full fwrite, so its result counts too. It
    // stands to the left of `ok` so that the file is closed even after a failed write, before the
    // remove below.
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok) std::remove(path);
    return ok;
}

// The parameter block as the driver's caches hold it.
AdcParamBlock CachedBlock(const Lv800State& s) {
    // The cached groups go to offsets 0, 4 and 8, where the settings code finds them in the
    // encoded block. Bytes after them are zero when decoded; motor speed, direction and LED
    // brightness then come from the state.
    std::array<uint8_t, kAdcParamBlockBytes> bytes{};
    std::copy(s.adc.side0.begin(), s.adc.side0.end(), bytes.begin());
    std::copy(s.adc.side1.begin(), s.adc.side1.end(), bytes.begin() + 4);
    std::copy(s.adc.config.begin(), s.adc.config.end(), bytes.begin() + 8);
    AdcParamBlock block = DecodeAdcParamBlock(bytes);
    block.Scan_motor_speed = s.motor_speed;
    block.Scan_motor_dir = s.motor_dir;
    block.Led_bright = s.led_bright;
    return block;
}

int ScanFrontToBmp(const char* path, uint8_t select, Lv800State& s) {
    // Reserves one byte per pixel whatever the pixel format: at 864 pixels a line, 100 lines take
    // 86400 bytes. The cast makes the multiplication run in size_t.
    const size_t bytes = static_cast<size_t>(kLinePixels) * s.line_number;
    auto data = shared::AllocateWorkingStorage(bytes);
    if (!data) return TOLMARIX_FAILURE;
    uint16_t length = 0;
    // On this path the start parameter is the cached motor direction. The announced length is not
    // used; the read goes by s.line_number.
    if (!StartScan(StartRequest::Scan, false, s.motor_dir, select, length))
        return TOLMARIX_DEVICE_ERROR;
    ScanImage simage{static_cast<int32_t>(kLinePixels), s.line_number,
                     static_cast<int32_t>(s.pixel_format), data.get()};
    // Set by the reader when a transfer failed, which can come together with a Complete answer. A
    // picture that has at least one line is still saved; only height 0 with `cut` set is refused.
    bool cut = false;
    const BandScan scan{s.pixel_format, s.line_number, false};
    if (LV800_ReadScanBands(simage, scan, ReadBandTransfer, &cut) != BandReadResult::Complete)
        return TOLMARIX_DEVICE_ERROR;
    // A transfer that failed before any line came is no picture of the sheet.
    if (simage.height == 0 && cut) return TOLMARIX_DEVICE_ERROR;
    return SaveScannedBmp(path, &simage, 1);
}

}  // namespace

bool StartScan(StartRequest request, bool both_sides, uint8_t hold, uint8_t param,
               uint8_t select, uint16_t& length) {
    const auto side = static_cast<uint8_t>(both_sides ? 1 : 0);
    // Both commands take `select` before `param`, the reverse of this function's order. The two
    // have the same type, so a swap would compile without complaint.
    if (request == StartRequest::ReversePass)
        return Cmd2_StartScanSelectEx(hold, side, select, param, length) == 1;
    return Cmd2_StartScan(hold, side, select, param, length) == 1;
}

int LV800_ScanIntoImage(ScanImage* record, uint8_t select, uint8_t param, Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (BandCapacity(*record) == 0) return TOLMARIX_OUT_OF_RANGE;
    uint16_t length = 0;
    // The announced length is dropped here, since ReadBands works from the state's line number and
    // pixel format.
    if (!StartScan(StartRequest::Scan, false, param, select, length)) return TOLMARIX_DEVICE_ERROR;
    return ReadBands(*record, false, s) ? TOLMARIX_OK : TOLMARIX_FAILURE;
}

int LV800_ScanSelectToFile(const char* path, uint32_t mode, uint8_t select, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "A6_KM_SetMargine")) return refused;
    // Remembered before the mode is looked at, so it changes even for a mode that sends nothing.
    s.select_byte = select;
    if (mode == kModeFront) return ScanFrontToBmp(path, select, s);
    if (mode != kModeBothSides) return TOLMARIX_OK;
    uint16_t length = 0;
    if (!StartScan(StartRequest::Scan, true, kBothSidesParam, select, length))
        return TOLMARIX_DEVICE_ERROR;
    // `length` counts the lines of one side; the `true` doubles the byte count for the second.
    return LV800_SaveRawScan(path, kLinePixels, length, s.pixel_format, true)
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

int LV800_ScanSelectToImage(ScanImage* record, uint32_t mode, uint8_t select, Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    s.select_byte = select;
    if (mode != kModeFront && mode != kModeReversePass && mode != kModeBothSides)
        return TOLMARIX_OK;
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    const bool both = mode == kModeBothSides;
    const auto request = mode == kModeReversePass ? StartRequest::ReversePass : StartRequest::Scan;
    uint16_t length = 0;
    if (!StartScan(request, both, s.select_param, select, length))
        return request == StartRequest::ReversePass ? TOLMARIX_FAILURE : TOLMARIX_DEVICE_ERROR;
    // The record's dimensions are overwritten only after the start went through, so a refused or
    // failed start leaves them as the caller set them.
    record->height = s.line_number;
    record->width = static_cast<int32_t>(kLinePixels);
    record->bits = static_cast<int32_t>(s.pixel_format);
    return ReadBands(*record, both, s) ? TOLMARIX_OK : TOLMARIX_FAILURE;
}

bool LV800_SaveRawScan(const char* path, uint32_t width, uint32_t lines, uint32_t pixel_format,
                       bool both_sides, shared::PipeRead read) {
    const auto bits = static_cast<uint64_t>(shared::BitsOfFormat(static_cast<int>(pixel_format)));
    // Bytes of one side, then doubled for two: 864 pixels by 100 lines at 4 bits make 43200, or
    // 86400 for both sides. The 64-bit cast comes first so that the product is not cut to 32 bits
    // before the check below.
    const uint64_t size = (both_sides ? 2 : 1) * (static_cast<uint64_t>(width) * lines * bits / 8);
    // The pipe read takes a 32-bit length, so a larger size is refused before storage is reserved.
    if (size > UINT32_MAX) return false;
    auto data = shared::AllocateWorkingStorage(size);
    if (!data) return false;
    uint32_t moved = 0;
    const auto length = static_cast<uint32_t>(size);
    // The file is opened only once the whole stream is in memory, so a failed or short read leaves
    // an existing file at `path` untouched.
    if (read(data.get(), length, &moved) != 1 || moved != length) return false;
    return WriteWhole(path, data.get(), size);
}

int ScanToRawFile(const char* path, uint8_t select, uint8_t param, uint8_t hold,
                  const RawScanVariant& v, Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // Sent before the start so that the scan runs with the cached settings; a failure ends the
    // call with no scan begun.
    if (Cmd2_WriteAdcParamBlock(CachedBlock(s)) != 1) return v.block_failed;
    uint16_t length = 0;
    if (!StartScan(StartRequest::Scan, false, hold, param, select, length)) return v.start_failed;
    return LV800_SaveRawScan(path, kLinePixels, length, s.pixel_format, false, v.read)
               ? TOLMARIX_OK
               : v.not_written;
}

int LV800_ScanToRawFile(const char* path, uint8_t select, uint8_t param, Lv800State& s) {
    // The values follow the field order of RawScanVariant: block, start, file. Reordering those
    // fields would exchange the statuses silently, as all three are int.
    const RawScanVariant v{TOLMARIX_SCANNER_OFF, TOLMARIX_DEVICE_ERROR, TOLMARIX_FAILURE,
                           ReadBandTransfer};
    return ScanToRawFile(path, select, param, g_useHold, v, s);
}

int ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b, shared::PipeRead read,
                  Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (buffer.size() < kRawBufferBytes) return TOLMARIX_OUT_OF_RANGE;
    // Passing 0, which is not the success value 1, is how the variant's failure status is obtained
    // without a command result.
    if (Cmd2_ReadBufferInfo(a, b) != 1) return StatusOf(s, 0);
    uint32_t moved = 0;
    return read(buffer.data(), kRawBufferBytes, &moved) == 1 && moved == kRawBufferBytes
               ? TOLMARIX_OK
               : StatusOf(s, 0);
}

int LV800_ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b, Lv800State& s) {
    return ReadRawBuffer(buffer, a, b, ReadBandTransfer, s);
}

int LV800_Scan(const char* path, Lv800State& s) {
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    LV800_SetLedBrightness(s.led_bright, s);
    // Saved here and put back after the scan, so a call that gets as far as the file scan leaves
    // g_useHold as it found it.
    const uint8_t hold = g_useHold;
    if (hold == 0)
        if (const int st = LV800_KM_RDelay(kUnheldScanRDelay, s)) return st;
    if (const int st = LV800_SetUseHold(hold, s)) return st;
    const int status = LV800_ScanSelectToFile(path, kModeFront, 0, s);
    g_useHold = hold;
    return status;
}

int LV800_ScanBuf(ScanImage* record, Lv800State& s) {
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_ScanBuf")) return refused;
    LV800_SetLedBrightness(s.led_bright, s);
    LV800_SetMotorSpeedIndex(s.motor_speed, s);
    if (g_useHold == 1) {
        // A pending HV time makes the start parameter 1 for one scan. The flag is cleared below
        // whatever the scan answered; the path without use-hold neither reads nor clears it.
        const int status = LV800_ScanIntoImage(record, 0, s.hvtime_pending ? 1 : 0, s);
        s.select_byte = 0;
        s.hvtime_pending = 0;
        return status;
    }
    const uint8_t hold = g_useHold;
    LV800_SetUseHold(hold, s);
    const int status = LV800_ScanIntoImage(record, 0, 0, s);
    g_useHold = hold;
    return status;
}

// Takes effect in LV800_ScanSelectToImage; the other scans here get their start parameter
// elsewhere.
void LV800_SetSelectParam(uint8_t param) { g_lv800.select_param = param; }

// The scan entries. The second file and record are not used: the scanner writes both sides
// into one raw file, and a record receives the front side.
int LV800_VQ_Scan(const char* path) { return LV800_Scan(path, g_lv800); }

int LV800_VQ_ScanBuf(ScanImage* image) { return LV800_ScanBuf(image, g_lv800); }

int LV800_VQ_ScanSelect(const char* path1, const char*, uint32_t mode, uint8_t select) {
    return LV800_ScanSelectToFile(path1, mode, select, g_lv800);
}

int LV800_VQ_ScanSelectBuf(ScanImage* image1, ScanImage*, uint32_t mode, uint8_t select) {
    return LV800_ScanSelectToImage(image1, mode, select, g_lv800);
}

}  // namespace tolmarix::lv800
