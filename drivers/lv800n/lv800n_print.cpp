/*
 * Stores, prints and reads back the print head's two images. A store turns a picture file into a
 * packed canvas in the driver's own memory and sends that to a device buffer, and image 0 is then
 * also programmed from the buffer into flash. A print sends the canvas geometry first, loads the
 * canvas, lets the paper sensors decide whether the sheet must be moved, then prints and raises
 * the head. The download print joins both halves, computing its length from the stored picture's
 * height. The functions at the end bind the same operations to the driver's one global state.
 */
#include "drivers/lv800n/lv800n_print.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_print.h"
#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_band_reader.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_print_image.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint32_t kPauseMs = 200;
constexpr int kLongDelayLength = 110;
constexpr uint32_t kFirstSensor = 0x10;   // reported status bit 4: the first sensor sees paper
constexpr uint32_t kSecondSensor = 0x01;  // reported status bit 0: the second sensor sees paper

// A length as the device takes it: the integer part, within the range of an int.
int ClampedInt(double v) {
    // The clamp has to come before the cast, because converting a double outside the range of int
    // is undefined. Truncation goes towards zero: -40.7 gives -40.
    return static_cast<int>(std::clamp(std::trunc(v), double{INT_MIN}, double{INT_MAX}));
}

// The bytes into a file created anew; false when it cannot be created or written (a partly
// written file is removed).
bool WriteFileBytes(const char* path, const std::vector<uint8_t>& data) {
    if (path == nullptr || path[0] == '\0') return false;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    // Empty data counts as written and leaves an empty file; a short write counts as a failure.
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose stands first so that it runs even after a failed write. Its result matters too, since
    // buffered bytes may reach the disk only at this point.
    ok = std::fclose(file) == 0 && ok;
    // Removed only after the close, as some platforms refuse to delete an open file.
    if (!ok) std::remove(path);
    return ok;
}

// A view, not a copy: the image must outlive it, and its data must already be the packed canvas of
// kPrintCanvasBytes, so call this only after PreparePrintCanvas succeeded.
std::span<const uint8_t> Raster(const ScanImage& image) { return {image.data, kPrintCanvasBytes}; }

// The canvas's geometry, its load from flash into buffer 1 and the head-move pair.
int LoadCanvas(Lv800nState& s) {
    lv800::Lv800State& b = s.base;
    if (!Cmd2_WritePrintImageInfoRaw(lv800::kPrintLineBytes, kPrintCanvasLines)) return kFailure;
    if (!LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                   kPrintCanvasBytes))
        return kFailure;
    return AnyFailure(lv800::LV800_SetTPHMove(b.head_move[0], b.head_move[1], b));
}

int DumpPrintImage(uint32_t image, const char* path, uint32_t lines) {
    // Multiplied in 64 bits so that the range test below sees the true size: 178956971 lines of 24
    // bytes make 4294967304, which would wrap to 8 in 32 bits.
    const uint64_t bytes = uint64_t{lv800::kPrintLineBytes} * lines;
    if (bytes > UINT32_MAX) return kFailure;
    const auto n = static_cast<uint32_t>(bytes);
    // Image 0 lies in flash and must be loaded into its buffer before the read can begin; image 1
    // is already in its buffer. The && keeps the read from starting after a failed load.
    const bool ready = image == 0 ? LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress,
                                              kBufferRomPrintImage, n) &&
                                        Cmd2_BeginBufferRead(kBufferRomPrintImage, n)
                                  : Cmd2_BeginBufferRead(kBufferRamPrintImage, n) == 1;
    if (!ready) return kFailure;
    std::vector<uint8_t> data(n);
    uint32_t moved = 0;
    // Zero lines skip the transfer and end in an empty file. Otherwise the byte count must match
    // exactly, so a short read never reaches the file.
    if (n > 0 && (ReadWholeTransfer(data.data(), n, &moved) != 1 || moved != n)) return kFailure;
    return WriteFileBytes(path, data) ? TOLMARIX_OK : kFailure;
}

}  // namespace

// The owner is set up over the record before anything is loaded into it, so it covers the early
// returns as well. Programming comes last and only after a complete send, so a bad file or a
// failed transfer leaves the image in flash as it was.
int LV800N_StoreImage0(const char* path, Lv800nState&) {
    ScanImage image{};
    const lv800::ImageDataOwner owner(&image);
    if (const int status = PreparePrintCanvas(&image, path, nullptr)) return status;
    if (lv800::SendPrintImage(0, Raster(image)) != lv800::PrintImageSent::Sent)
        return TOLMARIX_DEVICE_ERROR;
    return Cmd2_BufferToFlash(kBufferRomPrintImage, kPrintCanvasBytes) ? TOLMARIX_OK
                                                                       : TOLMARIX_DEVICE_ERROR;
}

int LV800N_StoreImage1(const char* path, uint32_t* height, Lv800nState&) {
    ScanImage image{};
    const lv800::ImageDataOwner owner(&image);
    if (const int status = PreparePrintCanvas(&image, path, height)) return status;
    return lv800::SendPrintImage(1, Raster(image)) == lv800::PrintImageSent::Sent
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

// On the long-delay firmware words the caller's length is ignored altogether, zero included.
int PrintLengthSent(int length, const Lv800nState& s) {
    return IsLongDelayWord(s.base.fw_word) ? kLongDelayLength : length;
}

int LV800N_TPHPrint(int image, int length, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TPHPrint")) return refused;
    if (g_motorRunning) return kFailure;
    return PrintStoredImage(image, static_cast<uint32_t>(PrintLengthSent(length, s)), s);
}

// Makes no scanner or motor test of its own; callers do that first. It sends the length as given,
// so any replacement by the fixed length must already have happened.
int PrintStoredImage(int image, uint32_t sent, Lv800nState& s) {
    lv800::Lv800State& b = s.base;
    if (const int status = LoadCanvas(s)) return status;
    // The sensors decide below; without a word there is nothing to decide on.
    uint32_t reported = 0;
    if (lv800::LV800_ReadStatusWord(reported, b)) return kFailure;
    uint32_t paper = 0;
    lv800::LV800_ReadPaperPresent(paper, b);
    // A reported word with 0x10 set prints at once. With only 0x01 set, the sheet is at the second
    // sensor and is first moved to the head. With both bits clear the print is given up before the
    // head is used.
    if ((reported & kFirstSensor) == 0) {
        if ((reported & kSecondSensor) == 0) {
            if (b.log_enabled) std::fputs("VQ_TPHPrint : No Paper.\n", stdout);
            return TOLMARIX_NO_SHEET;
        }
        LV800N_TPHMove(s);
        PlatformSleepMs(kPauseMs);
    }
    // The result is held while the head is raised, so the head goes up after a failed print too
    // and the caller still gets the print's own outcome.
    const int printed = Cmd2_TphPrint(static_cast<uint32_t>(image), sent);
    lv800::LV800_TPHUp(b);
    return printed ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800N_TPHPrintImage0(Lv800nState& s) { return LV800N_TPHPrint(0, 0, s); }

// The division is done in double, not int, so the fraction is cut only once at the end. Negative
// lengths shrink towards zero: -40 gives -35.
int LV800N_CompensateLength(int length) {
    return ClampedInt(static_cast<double>(length) - static_cast<double>(length) / 9.0);
}

// With a = 100 and a non-zero mode, 200 / 2.54 is 78.7, cut to 78, and the result is 188; b and
// height play no part. With mode 0, a = 50, b = 300 and height 100, 300 / 2.54 - 40 is 78.1,
// giving 78. The sums are made in double, so a negative a is not turned into a large unsigned
// number by the height.
int DownloadPrintLength(int a, int b, uint32_t height, uint32_t mode) {
    const double length =
        mode != 0 ? std::trunc(2.0 * a / 2.54) + 110.0
                  : (static_cast<double>(b) - (static_cast<double>(a) + height)) * 2.0 / 2.54 - 40.0;
    return ClampedInt(length);
}

int LV800N_VQ_TPHDownloadPrint(const char* path, int a, int b, uint32_t mode, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TPHDownloadPrint")) return refused;
    if (g_motorRunning) return kFailure;
    uint32_t height = 0;
    // The height is that of the source picture, not the canvas's 200 lines; only mode 0 uses it.
    if (LV800N_StoreImage1(path, &height, s) != TOLMARIX_OK) return kFailure;
    const int length = LV800N_CompensateLength(DownloadPrintLength(a, b, height, mode));
    // Goes straight to the shared steps, as the scanner and motor tests were made above and
    // LV800N_TPHPrint could replace the computed length. For example, 188 is compensated to 167
    // and sent as 167.
    return PrintStoredImage(1, static_cast<uint32_t>(length), s);
}

int LV800N_VQ_TPHSaveData(const char* path, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TPHSaveData")) return refused;
    return LV800N_StoreImage0(path, s);
}

int LV800N_VQ_SetTPHMoveSpeed(uint32_t value, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_SetTPHMoveSpeed")) return refused;
    return lv800::LV800_SetTPHMoveSpeed(value, s.base);
}

int LV800N_VQ_GetTPHMoveSpeed(uint32_t& value, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_GetTPHMoveSpeed")) return refused;
    uint32_t first = 0, second = 0;
    if (Cmd2_ReadTphMoveSpeed(first, second) != 1) return TOLMARIX_DEVICE_ERROR;
    // The caller's value is written only after a successful read.
    value = first;
    return TOLMARIX_OK;
}

int LV800N_VQ_TPHUp(Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TPHUp")) return refused;
    return lv800::LV800_TPHUp(s.base);
}

int LV800N_VQ_TPHDown(Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TPHDown")) return refused;
    return lv800::LV800_TPHDown(s.base);
}

// The text is handed on because the shared step does the testing and reporting; here its status is
// only mapped to the driver's failure code.
int LV800N_VQ_SetTPHDensity(uint8_t density, Lv800nState& s) {
    return AsDriverFailure(lv800::SetTPHDensityStep(density, "VQ_SetTPHDensity", s.base));
}

int LV800N_VQ_GetTPHDensity(uint8_t& density, Lv800nState& s) {
    return AsDriverFailure(lv800::GetTPHDensityStep(density, "VQ_GetTPHDensity", s.base));
}

int LV800N_DumpTPHImage0(const char* path, uint32_t lines, Lv800nState&) {
    return DumpPrintImage(0, path, lines);
}

int LV800N_DumpTPHImage1(const char* path, uint32_t lines, Lv800nState&) {
    return DumpPrintImage(1, path, lines);
}

// On failure the status comes from StatusOf and the caller's count is left unchanged.
int LV800N_ReadPrintImageLines(uint32_t& lines, Lv800nState& s) {
    uint32_t bytes_per_line = 0, read = 0;  // the first value is not kept
    if (Cmd2_ReadPrintImageInfo4(bytes_per_line, read) != 1) return lv800::StatusOf(s.base, 0);
    lines = read;
    return TOLMARIX_OK;
}

int LV800N_TPHMove(Lv800nState& s) { return lv800::TPHMoveStep("VQ_TPHMove", s.base); }

// The print head's entries.
int LV800N_SaveTPHImage0(const char* path) { return LV800N_StoreImage0(path, g_lv800n); }

int LV800N_SaveTPHImage1(const char* path, uint32_t* height) {
    return LV800N_StoreImage1(path, height, g_lv800n);
}

int LV800N_VQ_TPHPrint(int image, int length) { return LV800N_TPHPrint(image, length, g_lv800n); }

int LV800N_VQ_TPHMove() { return LV800N_TPHMove(g_lv800n); }

}  // namespace tolmarix::lv800n
