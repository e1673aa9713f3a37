/*
 * Turns BMP files and 8-bit records into rasters for the print head, and copies the device's print
 * buffer back into files. The two stores load a file, refuse one wider than the head, place it on
 * a canvas and send it packed at 1 bit per dot, the ROM one through StorePrintImage and the RAM
 * one through SendRamImageOnce. A store also updates the print geometry in Rk350State, which later
 * prints read. The record steps need no device and change the caller's record in place.
 */
#include "drivers/rk350/rk350_print_image_tools.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "core/bmp_loader.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/rk350/rk350_print_store.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/shared/print_buffer_file.h"
#include "drivers/shared/print_image.h"
#include "drivers/shared/print_image_buffer.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::rk350 {
namespace {

// A BMP file for the RK350's head: loaded, and no wider than its 192 dots.
int LoadHeadImage(const char* path, ScanImage& image) {
    // The loader's own status goes back unchanged. A width of 192 passes and 193 answers 12,
    // before anything is sent.
    if (const int status = LoadBmp(&image, path); status != TOLMARIX_OK) return status;
    return image.width > kHeadDots ? TOLMARIX_PRINT_IMAGE : TOLMARIX_OK;
}

// Where an 8-bit record's rows land unmirrored on a white canvas `dots` wide, `column` the
// first row's place; columns outside the canvas are dropped.
int PlaceRows(ScanImage* record, int32_t dots, int64_t column) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    // The clamp is done in 64 bits, so a huge column cannot wrap when narrowed: 4000000000 on a
    // 1728-dot canvas becomes 1728, just past the right end, and leaves the rows white. The lower
    // bound, minus the width, is the same limit on the left.
    const auto at = static_cast<int32_t>(std::clamp<int64_t>(column, -int64_t{record->width}, dots));
    return shared::PlaceOnPrintCanvas(
        record, {.dots = dots, .lines = 0, .mirrored = false, .column = at});
}

int SendRamImageOnce(ScanImage& image, Rk350State& s) {
    const shared::PrintHeadShape head = Rk350HeadFor(image);
    const int32_t line = shared::PackedLineBytes(head.dots);
    // The size is tested in 64 bits before the record is touched, so a tall image cannot overflow
    // the product, and the 32-bit byte count computed below is known to fit.
    if (image.height < 1 || int64_t{image.height} * line > int64_t{kPrintAreaBytes})
        return TOLMARIX_PRINT_IMAGE;
    // Placing comes before packing, since it works on 8-bit pixels and gives each row the head's
    // full width; packing then yields exactly `line` bytes per row.
    if (const int status = shared::PlaceOnPrintCanvas(&image, head); status != TOLMARIX_OK)
        return status;
    if (const int status = shared::PackPrintImage(&image); status != TOLMARIX_OK) return status;
    const auto n = static_cast<uint32_t>(line) * static_cast<uint32_t>(image.height);
    // The raster is written only after the device has accepted the announced byte count; the short
    // circuit keeps it back otherwise.
    if (!Cmd1_BeginBufferWrite(kBufferRamPrintImage, n) || !Usb_BulkWrite(image.data, n))
        return TOLMARIX_DEVICE_ERROR;
    // Kept only once the raster has gone over, so a failed transfer leaves the old pair.
    // LoadPrintImage sends this pair again at each RAM print.
    s.print_geometry.ram_bytes_per_line = line;
    s.print_geometry.ram_lines = image.height;
    return RK350_SetPrintImageInfo(1, static_cast<uint32_t>(line),
                                   static_cast<uint32_t>(image.height));
}

}  // namespace

int RK350_SaveRomImagePadded(const char* path, Rk350State& s) {
    shared::OwnedPrintRecord record;
    ScanImage& image = record.image;
    if (const int status = LoadHeadImage(path, image); status != TOLMARIX_OK) return status;
    // The RK350's 192-dot canvas against the right end of the wider line.
    shared::PrintHeadShape head = Rk350HeadFor(image);
    // The shift must be computed before `dots` is overwritten: from 192 to 384 dots the column
    // moves right by 192.
    head.column += kPaddedHeadDots - head.dots;
    head.dots = kPaddedHeadDots;
    return StorePrintImage(image, head, PrintArea::Rom, s);
}

int RK350_SaveRamImageFromBmp2(const char* path, Rk350State& s) {
    shared::OwnedPrintRecord record;
    if (const int status = LoadHeadImage(path, record.image); status != TOLMARIX_OK)
        return status;
    return SendRamImageOnce(record.image, s);
}

int RK350_AddTopMargin(ScanImage* record, int32_t rows) {
    return shared::PutBlankRowsInFront(record, rows);
}

int RK350_RotateImage(int angle, ScanImage* record) {
    return shared::RotatePrintImage(angle, record);
}

int RK350_PadTo384(ScanImage* record) {
    if (record == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // A 100-pixel row starts at column 284. A 400-pixel row starts at -16, so its first 16 pixels
    // fall off the left and the last 384 stay.
    return PlaceRows(record, kPaddedHeadDots, int64_t{kPaddedHeadDots} - record->width);
}

int RK350_PadTo1728(ScanImage* record, uint32_t column) {
    if (record == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // A 2000-pixel row starts at 1728 - 2000 = -272, which drops its first 272 pixels. Widening to
    // 64 bits keeps large unsigned columns positive.
    const int64_t at = record->width > kWideHeadDots ? int64_t{kWideHeadDots} - record->width
                                                     : int64_t{column};
    return PlaceRows(record, kWideHeadDots, at);
}

int RK350_SaveImageBmpFixedRes(const char* path, const ScanImage* record) {
    return rk220::RK220_SaveImageBmp2(path, record);
}

int RK350_DumpPrintMemory(const char* path, int32_t lines, const Variant& v) {
    // The last argument is the only difference between the two dumps: true loads the stored image
    // from flash into the buffer first, which overwrites what the buffer held.
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, v.read_chunk, path, lines,
                                        kBufferRomPrintImage, true);
}

int RK350_DumpPrintArea(const char* path, int32_t lines, const Variant& v) {
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, v.read_chunk, path, lines,
                                        kBufferRomPrintImage, false);
}

}  // namespace tolmarix::rk350
