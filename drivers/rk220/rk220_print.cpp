/*
 * Stores print images in the scanner and prints them. A store checks the image's size, puts it on
 * the head's canvas, packs it and sends it to the ROM or RAM area; StoreFile does this for files
 * and RK220_SaveTPHRecord for a caller's record, sharing Prepare and Raster. PrintStoredImage
 * sends no new image: it readies the device with PreparePrint, tests for a sheet and ends in
 * SendPrint, so the image must have been stored before. The state's tph_width and tph_height join
 * the two halves, since they shape the canvas of a store and tph_height also sets the geometry of
 * a later print.
 */
#include "drivers/rk220/rk220_print.h"

#include <cstdlib>
#include <memory>
#include <span>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/rk220/rk220_print_steps.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/shared/print_buffer_file.h"
#include "drivers/shared/print_image_buffer.h"

namespace tolmarix::rk220 {

// ---- storing print images ----

namespace {

// The largest image the RK220 print head takes, whatever the state says.
inline constexpr int32_t kHeadDots = 192;
inline constexpr int32_t kHeadLines = 260;

// Lets a unique_ptr give the record to ReleaseScanImage; plain `delete` would be wrong for memory
// that came from malloc.
struct ReleaseRecord {
    void operator()(ScanImage* image) const { ReleaseScanImage(image); }
};

// The limits are inclusive: with 192 dots and 260 lines, a 192 × 260 image fits and one 193 dots
// wide does not. Empty or negative sizes are refused here, before any step computes with them.
bool Fits(const ScanImage& image, int32_t dots, int32_t lines) {
    return image.width >= 1 && image.height >= 1 && (image.bits == 1 || image.bits == 8) &&
           image.width <= dots && image.height <= lines;
}

// The image on the head's canvas, `blank` white lines in front, packed.
int Prepare(ScanImage& image, const shared::PrintHeadShape& head, int64_t blank) {
    if (const int status = shared::PlaceOnPrintCanvas(&image, head); status != TOLMARIX_OK) return status;
    // Tested before the cast below, which would otherwise change the value: 2,000,000,000 lines
    // plus a tenth make 2,200,000,000, above the 32-bit limit of 2,147,483,647.
    if (blank > INT32_MAX) return TOLMARIX_PRINT_IMAGE;
    if (blank > 0) {
        const int status = shared::PutBlankRowsInFront(&image, static_cast<int32_t>(blank));
        if (status != TOLMARIX_OK) return status;
    }
    // Packing comes last because the blank rows are put in front of an 8-bit record, and packing
    // leaves one bit per dot.
    return shared::PackPrintImage(&image);
}

// The packed raster of a prepared record: its lines at the packed line length.
std::span<const uint8_t> Raster(const ScanImage& image) {
    // Computed at 1 bit per dot, so it holds only after Prepare: 192 dots by 260 lines are 24 ×
    // 260 = 6240 bytes. A size that cannot be computed gives an empty span. The span borrows the
    // record's data, so the record must outlive the transfer.
    const auto bytes = ScanImageBytes(image.width, 1, image.height);
    return {image.data, bytes ? static_cast<size_t>(*bytes) : 0};
}

int SendRomImage(std::span<const uint8_t> raster) {
    const auto n = static_cast<uint32_t>(raster.size());
    // The && chain fixes the order: address and length are set first, and the copy to flash comes
    // last because it stores what the bulk write has just put in the buffer.
    const bool sent = Cmd1_SetFlashAddress(kRomPrintImageAddress) && Cmd1_SetDataLength(n) &&
                      Cmd1_BeginBufferWrite(kBufferRomPrintImage, n) &&
                      Usb_BulkWrite(raster.data(), n) &&
                      Cmd1_BufferToFlash(kBufferRomPrintImage, n);
    return sent ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int SendRamImage(std::span<const uint8_t> raster) {
    const auto n = static_cast<uint32_t>(raster.size());
    const bool sent =
        Cmd1_BeginBufferWrite(kBufferRamPrintImage, n) && Usb_BulkWrite(raster.data(), n);
    return sent ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

enum class Area { Rom, Ram };

// Loads the file, refuses an image larger than dots × lines, prepares it on `head` (the head the
// state describes, or, with `own_size`, a canvas of the image's own size, which the state then
// keeps) and sends it to the area.
int StoreFile(const char* path, Area area, int64_t blank, Rk220State& s, int32_t dots,
              int32_t lines, bool own_size) {
    shared::OwnedPrintRecord record;
    if (const int status = RK220_LoadBmp(&record.image, path); status != TOLMARIX_OK)
        return status;
    if (!Fits(record.image, dots, lines)) return TOLMARIX_PRINT_IMAGE;
    // The state has to take the image's size before PrintHeadOf reads it below, or the canvas
    // would keep the earlier size. The new size stays in the state even when a later step fails.
    if (own_size) {
        s.tph_width = record.image.width;
        s.tph_height = record.image.height;
    }
    // Comes after the load and the size check, so an unusable or oversized file is reported ahead
    // of a negative line count.
    if (blank < 0) return TOLMARIX_OUT_OF_RANGE;
    if (const int status = Prepare(record.image, PrintHeadOf(s), blank); status != TOLMARIX_OK)
        return status;
    const auto raster = Raster(record.image);
    return area == Area::Rom ? SendRomImage(raster) : SendRamImage(raster);
}

}  // namespace

int RK220_SaveTPHData(const char* path, Rk220State& s) {
    return StoreFile(path, Area::Rom, 0, s, s.tph_width, s.tph_height, false);
}

int RK220_SaveTPHDataOffset(const char* path, int32_t lines, Rk220State& s) {
    // 100 lines give 110 blank rows, 9 lines give 9. The sum is made in 64 bits so that it cannot
    // overflow, and -1 marks a negative count for StoreFile to refuse.
    const int64_t blank = lines < 0 ? -1 : int64_t{lines} + lines / 10;
    return StoreFile(path, Area::Ram, blank, s, s.tph_width, s.tph_height, false);
}

int StorePrintFile(const char* path, uint32_t area, Rk220State& s) {
    return area == 0 ? RK220_SaveTPHData(path, s) : RK220_SaveTPHDataOffset(path, 0, s);
}

int RK220_SaveTPHRecord(ScanImage* image, Rk220State& s) {
    if (image == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // Ownership is taken before the remaining tests, so each return below releases the record; the
    // caller must not touch it after the call, whatever the answer.
    const std::unique_ptr<ScanImage, ReleaseRecord> owned(image);
    if (image->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (!Fits(*image, s.tph_width, s.tph_height)) return TOLMARIX_PRINT_IMAGE;
    if (const int status = Prepare(*image, PrintHeadOf(s), 0); status != TOLMARIX_OK)
        return status;
    return SendRamImage(Raster(*image));
}

int RK220_StoreTPHImageFlash(const char* path, Rk220State& s) {
    // Tested before the file is opened, so a refused call leaves the state's print image size as
    // it was.
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    return StoreFile(path, Area::Rom, 0, s, kHeadDots, kHeadLines, true);
}

int RK220_StoreTPHImageRAM(const char* path, Rk220State& s) {
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    return StoreFile(path, Area::Ram, 0, s, kHeadDots, kHeadLines, true);
}

int RK220_ReadTPHFlashToFile(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, Usb_BulkRead, path, lines,
                                 kBufferRomPrintImage, true);
}

int RK220_ReadTPHDataToFile(const char* path, int32_t lines) {
    // With `false` the flash image is not loaded first, so the file gets what the last load or
    // store left in the buffer.
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, Usb_BulkRead, path, lines,
                                 kBufferRomPrintImage, false);
}

// ---- printing ----

namespace {

inline constexpr uint32_t kPrintPauseMs = 100;
// Serves twice in PrintStoredImage: as the value of `print_flag` and as the direction of the print
// request.
inline constexpr uint32_t kPrintDirection = 1;

}  // namespace

void PreparePrint(uint32_t density, Rk220State& s) {
    // The geometry comes from the state's image height, not from the length to be printed, which
    // only SendPrint uses.
    RK220_SetDensity(density);
    RK220_SetPrintLength(s.tph_height);
    RK220_SetPrintReadArea(s.tph_height);
    SetHeadMoveSpeed(s.tph_move_speed[0], s.tph_move_speed[1], s);
}

int SendPrint(uint32_t image, int32_t length, uint32_t direction) {
    const int32_t steps = RK220_PrintLengthToSteps(length);
    // The answer is kept before the head is raised, so a failed raise cannot hide how the print
    // went.
    const int printed = Cmd1_TphPrintEx(image, static_cast<uint32_t>(steps), direction);
    RK220_TPHUp();
    return FromCommand(printed);
}

int PrintStoredImage(uint32_t image, int32_t length, Rk220State& s, const Variant& v) {
    if (s.fw_version < v.first_printing_version) return TOLMARIX_NOT_SUPPORTED;
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    // A negative length would go out as a 24-bit step count of nearly 16.8 million steps.
    if (length < 0) return TOLMARIX_OUT_OF_RANGE;
    PreparePrint(g_density, s);
    RK220_MoveHeadAfterDelay();
    PlatformSleepMs(kPrintPauseMs);
    // The image number shares its field with the direction in bit 7, so any nonzero value becomes
    // 1; with direction 1 the field is then 0x81.
    const uint32_t stored = image == 0 ? 0 : 1;
    s.print_flag = kPrintDirection;
    PlatformSleepMs(kPrintPauseMs);
    if (!SheetOnPaperSensors()) return TOLMARIX_DEVICE_ERROR;
    return SendPrint(stored, length, kPrintDirection);
}

int RK220_PrintTPHDataOffset(const char* path, int32_t lines, Rk220State& s) {
    if (const int status = RK220_SaveTPHDataOffset(path, lines, s); status != TOLMARIX_OK)
        return status;
    // `lines` goes out directly as the step count, without RK220_PrintLengthToSteps. It cannot be
    // negative here, since the store has already refused that.
    if (!Cmd1_TphPrintEx(1, static_cast<uint32_t>(lines), 0)) return TOLMARIX_DEVICE_ERROR;
    RK220_TPHUp();
    return TOLMARIX_OK;
}

// ---- the RK220's entries ----

int RK220_VQ_TPHSaveData(const char* path, uint32_t area) {
    return StorePrintFile(path, area, g_rk220);
}

int RK220_VQ_TPHSaveRAMBuf(ScanImage* image) { return RK220_SaveTPHRecord(image); }

int RK220_VQ_TPHPrint(uint32_t image, uint32_t length) {
    // A length above 2,147,483,647 turns negative in this cast, and PrintStoredImage then answers
    // TOLMARIX_OUT_OF_RANGE.
    return PrintStoredImage(image, static_cast<int32_t>(length), g_rk220, kRk220Variant);
}

int RK220_VQ_TPHMove() { return RK220_MoveHeadAfterDelay(); }

}  // namespace tolmarix::rk220
