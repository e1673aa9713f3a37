/*
 * Prints a stored image on a sheet, with or without a scan of it, and stores new images in the
 * device. A print brings the sheet to the head, loads the image's geometry and read area, checks
 * for paper, sends the print request and raises the head. LV800_PreparePrint may do the sheet
 * handling beforehand and leaves print_prepared set, which sends LV800_TPHPrint down a different
 * path. Storing sends the raster to the ROM or RAM image and records its geometry in the state,
 * where the next print finds it.
 */
#include "drivers/lv800/lv800_print.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_sheet.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kPauseMs = 200;
constexpr uint32_t kSensorBits = 3;       // device status bits 0 and 1: set, no sheet there
constexpr uint32_t kSecondSensor = 0x01;  // reported status bit 0: the second sensor sees paper
constexpr uint32_t kPrintStatusWords = 0xB704;  // prepared prints answer a status byte from here
constexpr uint32_t kPrepareWords = 0xB702;
// The limit is exclusive, so 127 is the highest density accepted.
constexpr uint8_t kDensityLimit = 128;
constexpr uint32_t kPrintStatusFlag = 1;
// The print with a scan.
constexpr int kFlagShift = 500;
constexpr MarginPair kPrintScanMargins{416, 0};
constexpr uint32_t kReadPauseMs = 500;
constexpr uint32_t kPrintScanHDelay = 6;
// A complete print with scan answers 1, not TOLMARIX_OK, so callers cannot test it for zero.
constexpr int kRead = 1;
// The stores.
constexpr int kSends = 2;
constexpr uint32_t kStorePauseMs = 200;

// The divisor by length: k for lengths from `from` up.
struct LengthStep {
    int from;
    int k;
};
// Must stay sorted from the longest down, since the search takes the first row that fits. With the
// 100 row first, each length from 100 up would be divided by 2.
constexpr std::array<LengthStep, 11> kLengthSteps{{{1400, 22},
                                                    {1300, 20},
                                                    {1200, 18},
                                                    {1100, 16},
                                                    {1000, 14},
                                                    {900, 12},
                                                    {700, 10},
                                                    {500, 8},
                                                    {300, 6},
                                                    {200, 4},
                                                    {100, 2}}};

void Log(const Lv800State& s, const char* line) {
    if (s.log_enabled) std::fputs(line, stdout);
}

// The paper test at the first sensor; without a sheet there, the sheet goes to the head.
int BringSheetToHead(Lv800State& s) {
    uint32_t paper = 0;
    if (const int status = LV800_IsPaper(paper, s)) return status;
    // The move's answer is dropped. LV800_TPHPrint finds out whether a sheet arrived by testing
    // the sensors afterwards.
    if (paper == 0) LV800_TPHMove(s);
    return TOLMARIX_OK;
}

// The print request of the prepared path: nothing is printed without paper at the second
// sensor; the later firmware answers a status byte, non-zero when it did not print.
int PreparedPrint(uint32_t image, uint32_t length, Lv800State& s, bool& raise) {
    uint32_t reported = 0;
    if (const int status = LV800_ReadStatusWord(reported, s)) return status;
    if ((reported & kSecondSensor) == 0) return TOLMARIX_NO_SHEET;
    // From here on the caller raises the head whatever the print answers. The returns above leave
    // `raise` false, so a print that was not attempted does not move it.
    raise = true;
    // Word 0xB703 still takes the plain print request; 0xB704 is the first to use the one with a
    // status byte.
    if (s.fw_word < kPrintStatusWords)
        return Cmd2_TphPrint(image, length) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
    uint8_t answer = 0;
    if (!Cmd2_ReadTphStatus(image, length, kPrintStatusFlag, answer)) return TOLMARIX_DEVICE_ERROR;
    return answer == 0 ? TOLMARIX_OK : TOLMARIX_NO_SHEET;
}

std::span<const uint8_t> Raster(const ScanImage& image) {
    // The height is widened before the multiplication, so the product is not formed in int. The
    // image data must hold height lines of kPrintLineBytes.
    return {image.data, static_cast<size_t>(image.height) * kPrintLineBytes};
}

// The stored image's geometry in the state and the device (whatever the device answers).
void KeepGeometry(uint32_t image, uint32_t lines, Lv800State& s) {
    // LoadPrintImage later takes both the stride and the line count from this entry.
    s.print_images[image] = {kPrintLineBytes, lines};
    LV800_SetPrintImageGeometry(image, kPrintLineBytes, lines, s);
}

}  // namespace

// Shortens the length by a k-th of itself, with k from the first row that fits and integer
// division. 1000 gives 1000 - 1000 / 14 = 1000 - 71 = 929, and 100 gives 100 - 50 = 50. Lengths
// below 100, negative ones included, give 0.
int AdjustPrintLength(int length) {
    for (const LengthStep& step : kLengthSteps)
        if (length >= step.from) return length - length / step.k;
    return 0;
}

int NeedPaper(Lv800State& s, const char* line) {
    uint32_t no_paper = 0;
    // Whatever status the sensor read fails with, the caller sees TOLMARIX_DEVICE_ERROR, so a
    // failed read is not mistaken for a missing sheet.
    if (LV800_ReadPaperSensors(no_paper, s)) return TOLMARIX_DEVICE_ERROR;
    if (!no_paper) return TOLMARIX_OK;
    Log(s, line);
    return TOLMARIX_NO_SHEET;
}

int LoadPrintImage(int image, Lv800State& s) {
    // Any image number other than 0 means image 1, which keeps the index inside print_images.
    const uint32_t chosen = image == 0 ? 0 : 1;
    const PrintImageGeometry& g = s.print_images[chosen];
    // Has to be set before LV800_SetPrintReadArea, which multiplies the line count by it.
    s.print_stride = g.bytes_per_line;
    if (LV800_SetPrintImageGeometry(chosen, g.bytes_per_line, g.lines, s) ||
        LV800_SetPrintReadArea(g.lines, s) ||
        LV800_SetTPHMove(s.head_move[0], s.head_move[1], s))
        return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int LV800_TPHPrint(int image, int length, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHPrint")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    // A prepared print skips this block because LV800_PreparePrint has already seen to the sheet.
    if (!s.print_prepared) {
        PlatformSleepMs(kPauseMs);
        if (const int status = BringSheetToHead(s)) return status;
        PlatformSleepMs(kPauseMs);
    }
    // Paper is tested before the image is loaded and again after it, so a sheet that leaves in
    // between stops the print. The two log lines tell which test refused.
    if (const int status = NeedPaper(s, "LV800_KM_TPHPrint : No Paper.\n")) return status;
    if (const int status = LoadPrintImage(image, s)) return status;
    if (const int status = NeedPaper(s, "LV800_VQ_TPHPrint : No Paper.\n")) return status;

    const uint32_t chosen = image == 0 ? 0 : 1;
    const auto sent = static_cast<uint32_t>(length);
    // Stays true on the unprepared path, so the head is raised there even when the print request
    // fails.
    bool raise = true;
    int printed = TOLMARIX_OK;
    if (s.print_prepared) {
        raise = false;
        printed = PreparedPrint(chosen, sent, s, raise);
    } else if (!Cmd2_TphPrint(chosen, sent)) {
        printed = TOLMARIX_DEVICE_ERROR;
    }
    if (!raise) return printed;
    const int up = LV800_TPHUp(s);
    // The print's own failure wins over the head's status; a failed raise shows up only after a
    // good print.
    return printed != TOLMARIX_OK ? printed : up;
}

int TPHMoveStep(const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    // The status for a running motor comes from the variant here, whereas the print functions
    // answer a fixed one.
    if (g_motorRunning) return s.variant->motor_running;
    PlatformSleepMs(kPauseMs);
    return LV800_TPHMoveRaw(s);
}

int LV800_TPHMove(Lv800State& s) { return TPHMoveStep("LV800_VQ_TPHMove", s); }

int LV800_TPHMoveRaw(Lv800State& s) {
    // Sent ahead of the move with its answer ignored. This raw form tests neither the scanner flag
    // nor the motor, so its callers must.
    LV800_KM_BDelay(0, s);
    return StatusOf(s, Cmd2_TphMove());
}

int LV800_TPHUp(Lv800State& s) { return StatusOf(s, Cmd2_TphUp()); }

int LV800_TPHDown(Lv800State& s) { return StatusOf(s, Cmd2_TphDown()); }

int LV800_ReadPaperSensors(uint32_t& no_paper, Lv800State& s) {
    uint32_t word = 0;
    const int status = StatusOf(s, Cmd2_ReadStatus(word));
    // Both bits must be set to report no paper: a status ending in binary 11 gives 1, while 01 or
    // 10 gives 0 because one sensor still sees the sheet.
    if (status == TOLMARIX_OK) no_paper = (word & kSensorBits) == kSensorBits ? 1 : 0;
    return status;
}

int LV800_SetPrintReadArea(uint32_t lines, Lv800State& s) {
    // The byte count is the stride kept by LoadPrintImage times the lines: a stride of 100 and 50
    // lines load 5000 bytes.
    return StatusOf(s, LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                                 s.print_stride * lines));
}

int LV800_SetTPHMove(uint32_t first, uint32_t second, Lv800State& s) {
    return StatusOf(s, Cmd2_WriteTphMoveSpeed(first, second));
}

int LV800_TPHUpWhenOn(Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHUp")) return refused;
    return LV800_TPHUp(s);
}

int LV800_TPHDownWhenOn(Lv800State& s) {
    // Refuses without the log line that the other entries print.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return LV800_TPHDown(s);
}

int LV800_SetTPHMoveSpeed(uint32_t value, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_SetTPHMoveSpeed")) return refused;
    // The request carries both speed values, so the second is repeated from the state. The first
    // is kept after the device accepts it, and LoadPrintImage sends the pair again before a print.
    const int status = LV800_SetTPHMove(value, s.head_move[1], s);
    if (status == TOLMARIX_OK) s.head_move[0] = value;
    return status;
}

int LV800_GetTPHMoveSpeed(uint32_t& value, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_GetTPHMoveSpeed")) return refused;
    uint32_t first = 0, second = 0;
    const int status = StatusOf(s, Cmd2_ReadTphMoveSpeed(first, second));
    // The value read also replaces the cached one, so later prints send what the device reported.
    if (status == TOLMARIX_OK) value = s.head_move[0] = first;
    return status;
}

int SetTPHDensityStep(uint8_t density, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    // Refused before any request goes out, so g_density and the device keep their value.
    if (density >= kDensityLimit) return TOLMARIX_DEVICE_ERROR;
    const int status = StatusOf(s, Cmd2_WriteDensity(density));
    if (status == TOLMARIX_OK) g_density = density;
    return status;
}

int GetTPHDensityStep(uint8_t& density, const char* name, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, name)) return refused;
    const int status = StatusOf(s, Cmd2_ReadDensity(density));
    if (status == TOLMARIX_OK) g_density = density;
    return status;
}

int LV800_SetTPHDensity(uint8_t density, Lv800State& s) {
    return SetTPHDensityStep(density, "LV800_VQ_SetTPHDensity", s);
}

int LV800_GetTPHDensity(uint8_t& density, Lv800State& s) {
    return GetTPHDensityStep(density, "LV800_VQ_GetTPHDensity", s);
}

int LV800_PreparePrint(uint32_t a, uint32_t b, Lv800State& s) {
    if (s.fw_word < kPrepareWords) return TOLMARIX_NOT_SUPPORTED;
    PlatformSleepMs(kPauseMs);
    if (!Cmd2_WriteUseOptionB(a, b)) return TOLMARIX_DEVICE_ERROR;
    if (const int status = BringSheetToHead(s)) return status;
    // Set last, so a failed option request or sensor read leaves the next print on the unprepared
    // path.
    s.print_prepared = 1;
    return TOLMARIX_OK;
}

int LV800_TPHPrintAndScanAdjustLength(ScanImage* record, int image, int length, int flag,
                                      Lv800State& s) {
    int sent = AdjustPrintLength(length);
    // Without the flag the adjusted length is moved by 500, downwards when it is large enough.
    // Length 1000 becomes 929 and then 429; length 500 becomes 438 and then 938.
    if (flag == 0) sent += sent >= kFlagShift ? -kFlagShift : kFlagShift;
    LV800_KM_SetMargine(kPrintScanMargins.first, kPrintScanMargins.second, s);
    return LV800_TPHPrintAndScan(record, image, sent, flag, s);
}

int LV800_TPHPrintAndScan(ScanImage* record, int image, int length, int flag, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHPrint")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // The record must have room for at least one band. This is settled before the sheet moves, so
    // an unusable record costs no paper.
    if (BandCapacity(*record) < 1) return TOLMARIX_OUT_OF_RANGE;
    PlatformSleepMs(kPauseMs);
    // With flag 0 the head move and both paper tests are left out, so the sheet must already be in
    // place.
    if (flag) {
        LV800_TPHMove(s);
        PlatformSleepMs(kPauseMs);
        if (const int status = NeedPaper(s, "LV800_KM_TPHPrint : No Paper.\n")) return status;
    }
    if (const int status = LoadPrintImage(image, s)) return status;
    if (flag) {
        if (const int status = NeedPaper(s, "LV800_VQ_TPHPrint : No Paper.\n")) return status;
    }
    LV800_KM_HDelay(kPrintScanHDelay, s);
    const uint32_t chosen = image == 0 ? 0 : 1;
    // Image and length travel in this option request, as no separate print request is sent on this
    // path. Both are cut to 16 bits, and any non-zero flag goes out as 1.
    Cmd2_WriteTphOption(static_cast<uint16_t>(chosen), static_cast<uint16_t>(length),
                        static_cast<uint16_t>(flag != 0));
    if (const int status = LV800_TPHUp(s)) return status;
    const BandScan scan{s.pixel_format, s.line_number, false};
    const BandReadResult read = LV800_ReadScanBands(*record, scan, ReadBandTransfer);
    // The pause is taken after a failed read as well.
    PlatformSleepMs(kReadPauseMs);
    return read == BandReadResult::Complete ? kRead : TOLMARIX_FAILURE;
}

// Frees the pixel data but not the ScanImage, which is a local of the store functions. The data
// must come from malloc or be null.
void FreeImageData::operator()(ScanImage* image) const { std::free(image->data); }

// Sends the whole raster kSends times, announcing it anew for each transfer. RequestFailed can
// therefore come after one full transfer, when the second announcement is refused.
PrintImageSent SendPrintImage(uint32_t image, std::span<const uint8_t> raster) {
    const auto n = static_cast<uint32_t>(raster.size());
    int sent = 0;
    for (int i = 0; i < kSends; ++i) {
        // The ROM image needs its flash address and data length set before the buffer write
        // begins; the RAM image needs just the write request.
        const bool announced =
            image == 0 ? Cmd2_SetFlashAddress(kRomPrintImageAddress) && Cmd2_SetDataLength(n) &&
                             Cmd2_BeginBufferWrite(kBufferRomPrintImage, n)
                       : Cmd2_BeginBufferWrite(kBufferRamPrintImage, n) == 1;
        if (!announced) return PrintImageSent::RequestFailed;
        // Overwritten on the next pass, so the last transfer alone decides the result.
        sent = Usb_BulkWrite(raster.data(), n);
    }
    return sent ? PrintImageSent::Sent : PrintImageSent::LastTransferFailed;
}

int LV800_SaveTPHImage0(const char* path, Lv800State& s) {
    ScanImage image{};
    // Created before the image is prepared, so the data is freed on each return below, early ones
    // included.
    const ImageDataOwner owner(&image);
    if (const int status = PreparePrintImage(&image, path)) return status;
    const auto raster = Raster(image);
    // Either kind of send failure ends here, before flash is programmed and before the recorded
    // geometry changes.
    if (SendPrintImage(0, raster) != PrintImageSent::Sent) return TOLMARIX_DEVICE_ERROR;
    const int programmed =
        Cmd2_BufferToFlash(kBufferRomPrintImage, static_cast<uint32_t>(raster.size()));
    // Recorded even when programming failed, which is why the result is held in `programmed` until
    // afterwards.
    KeepGeometry(0, static_cast<uint32_t>(image.height), s);
    return programmed ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800_VQ_TPHDownloadPrint(const char* path, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHDownloadPrint")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    PlatformSleepMs(kStorePauseMs);
    return LV800_SaveTPHImage1(path, s);
}

int LV800_SaveTPHImage1(const char* path, Lv800State& s) {
    ScanImage image{};
    const ImageDataOwner owner(&image);
    if (const int status = PreparePrintImage(&image, path)) return status;
    const PrintImageSent sent = SendPrintImage(1, Raster(image));
    // Only a refused request keeps the old geometry. After a failed last transfer the new one is
    // still recorded, though the answer is an error.
    if (sent == PrintImageSent::RequestFailed) return TOLMARIX_DEVICE_ERROR;
    KeepGeometry(1, static_cast<uint32_t>(image.height), s);
    return sent == PrintImageSent::Sent ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800_StorePrintImage(const char* path, int index, Lv800State& s) {
    const int status = index == 0 ? LV800_SaveTPHImage0(path, s) : LV800_VQ_TPHDownloadPrint(path, s);
    // Folds the different failures into one status, so a scanner that is off or a file that cannot
    // be prepared also reads as TOLMARIX_DEVICE_ERROR.
    return status == TOLMARIX_OK ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

// The print head's entries.
int LV800_TPHPrintAdjustLength(int image, int length) {
    // The caller's length is shortened first, so 1000 prints as 929 and a length below 100 is sent
    // as 0.
    return LV800_TPHPrint(image, AdjustPrintLength(length), g_lv800);
}

int LV800_VQ_TPHSaveData(const char* path, int index) {
    return LV800_StorePrintImage(path, index, g_lv800);
}

int LV800_VQ_TPHMove() { return LV800_TPHMove(g_lv800); }

}  // namespace tolmarix::lv800
