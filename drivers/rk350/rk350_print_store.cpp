/*
 * Prepares a print image on the host and sends it to the device's flash or buffer. A file is
 * loaded into a local record and a caller's record is used directly; both meet in StoreOnHead,
 * which picks the canvas, and go on through StorePrintImage, which checks, places and packs the
 * image, to SendPrintImage. The geometry is recorded only after the raster has gone out, so a
 * failed transfer leaves the kept pair as it was. The first status other than 0 ends the chain and
 * is what the caller gets.
 */
#include "drivers/rk350/rk350_print_store.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "core/bmp_loader.h"
#include "core/scan_image.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_requests.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kRamStorePauseMs = 200;

// Tested before the canvas is built, so a refused image costs no request. The width has only a
// lower bound here; StoreOnHead tests the upper one for the RK350's head. With 192 dots at 24
// bytes a line, 0x30000 bytes hold 8192 lines, so a height of 8193 is refused.
bool Storable(const ScanImage& image, const shared::PrintHeadShape& head) {
    return (image.bits == 1 || image.bits == 8) && image.width >= 1 && image.height >= 1 &&
           FitsPrintArea(image.height, shared::PackedLineBytes(head.dots));
}

int SendRomImage(std::span<const uint8_t> raster, int passes) {
    const auto n = static_cast<uint32_t>(raster.size());
    for (int pass = 0; pass < passes; ++pass) {
        if (!Cmd1_SetFlashAddress(kRomPrintImageAddress) || !Cmd1_SetDataLength(n) ||
            !Cmd1_BeginBufferWrite(kBufferRomPrintImage, n) || !Usb_BulkWrite(raster.data(), n))
            return TOLMARIX_DEVICE_ERROR;
    }
    // Reached only when each pass went through, so a failed transfer never starts the copy to
    // flash.
    return Cmd1_BufferToFlash(kBufferRomPrintImage, n) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int SendRamImage(std::span<const uint8_t> raster, int passes) {
    const auto n = static_cast<uint32_t>(raster.size());
    // No flash address and no copy afterwards: the buffer is where the RAM image stays.
    for (int pass = 0; pass < passes; ++pass) {
        if (!Cmd1_BeginBufferWrite(kBufferRamPrintImage, n) || !Usb_BulkWrite(raster.data(), n))
            return TOLMARIX_DEVICE_ERROR;
    }
    return TOLMARIX_OK;
}

// An image of the RK350's head: no wider than its 192 dots.
int StoreOnHead(ScanImage& image, PrintArea area, Rk350State& s) {
    if (image.data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (image.width > kHeadDots) return TOLMARIX_PRINT_IMAGE;
    return StorePrintImage(image, Rk350HeadFor(image), area, s);
}

int LoadAndStore(const char* path, PrintArea area, ScanImage& image, Rk350State& s) {
    if (const int status = LoadBmp(&image, path); status != TOLMARIX_OK) return status;
    return StoreOnHead(image, area, s);
}

int StoreFile(const char* path, PrintArea area, Rk350State& s) {
    // Zeroed so that the free in StoreFile gets a null pointer when the load fails before it has
    // set any data.
    ScanImage image{};
    const int status = LoadAndStore(path, area, image, s);
    std::free(image.data);
    return status;
}

}  // namespace

shared::PrintHeadShape Rk350HeadFor(const ScanImage& image) {
    // StoreOnHead calls this before Storable has tested the width, so a negative width is taken as
    // 0 here. For 8 bits a stride of 100 gives column 92, and a stride of 192 or more gives 0.
    const int64_t stride = ScanImageStride(std::max(image.width, 0), 8);
    const int32_t column =
        image.bits == 8 ? static_cast<int32_t>(std::max<int64_t>(0, kHeadDots - stride)) : 0;
    return {.dots = kHeadDots, .lines = 0, .mirrored = true, .column = column};
}

int StorePrintImage(ScanImage& image, const shared::PrintHeadShape& head, PrintArea area,
                    Rk350State& s) {
    if (image.data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (!Storable(image, head)) return TOLMARIX_PRINT_IMAGE;
    if (const int status = shared::PlaceOnPrintCanvas(&image, head); status != TOLMARIX_OK)
        return status;
    if (const int status = shared::PackPrintImage(&image); status != TOLMARIX_OK) return status;

    // Line size and height are taken after the preparation, because the raster to send is the
    // packed canvas and not the image as it came in.
    const int32_t line = shared::PackedLineBytes(head.dots);
    const int32_t lines = image.height;
    return SendPrintImage({image.data, static_cast<size_t>(line) * static_cast<size_t>(lines)},
                          line, lines, area, s);
}

bool FitsPrintArea(int64_t lines, int32_t line_bytes) {
    return lines * line_bytes <= int64_t{kPrintAreaBytes};
}

int SendPrintImage(std::span<const uint8_t> raster, int32_t line, int32_t lines, PrintArea area,
                   Rk350State& s, int passes) {
    const int sent =
        area == PrintArea::Rom ? SendRomImage(raster, passes) : SendRamImage(raster, passes);
    if (sent != TOLMARIX_OK) return sent;

    // Only the pair of the area just written changes; the other area's pair stays. The new pair is
    // kept whatever the request below answers.
    PrintImageGeometry& g = s.print_geometry;
    (area == PrintArea::Rom ? g.rom_bytes_per_line : g.ram_bytes_per_line) = line;
    (area == PrintArea::Rom ? g.rom_lines : g.ram_lines) = lines;
    return RK350_SetPrintImageInfo(area == PrintArea::Rom ? 0 : 1, static_cast<uint32_t>(line),
                                   static_cast<uint32_t>(lines));
}

int RK350_SaveRomImageFromBmp(const char* path, Rk350State& s) {
    return StoreFile(path, PrintArea::Rom, s);
}

int PrepareRamStore() {
    if (const int refused = rk220::ScanPreconditions()) return refused;
    PlatformSleepMs(kRamStorePauseMs);
    return TOLMARIX_OK;
}

int RK350_SaveRamImage(const char* path, Rk350State& s) {
    if (const int refused = PrepareRamStore()) return refused;
    return RK350_SaveRamImageFromBmp(path, s);
}

int RK350_SaveRamImageFromBmp(const char* path, Rk350State& s) {
    return StoreFile(path, PrintArea::Ram, s);
}

int StoreRecordAsRamImage(ScanImage* image, Rk350State& s) {
    if (image == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    const int status = StoreOnHead(*image, PrintArea::Ram, s);
    ReleaseScanImage(image);
    return status;
}

// The RK350's entries.
int RK350_VQ_TPHSaveData(const char* path, int image) {
    // Any value but 0 means the RAM image. Only that path tests the scanner and the motor and
    // pauses; the ROM path goes straight to the file.
    return image == 0 ? RK350_SaveRomImageFromBmp(path) : RK350_SaveRamImage(path);
}

int RK350_VQ_TPHSaveRAMBuf(ScanImage* image) { return StoreRecordAsRamImage(image); }

}  // namespace tolmarix::rk350
