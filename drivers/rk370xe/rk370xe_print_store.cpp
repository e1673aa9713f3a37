/*
 * Turns a BMP file into one-bit rows for the print head and sends them to the scanner's ROM or RAM
 * print area. One ScanImage, held by an OwnedPrintRecord for the length of a store, goes in place
 * through loading, expanding to a byte a pixel, placing on a canvas and packing, and SendPacked
 * hands the result to the RK350 family's sender with g_rk370xe. The order matters: the placing
 * steps take only 8-bit records, and the sender needs packed ones. The first step that returns
 * something other than TOLMARIX_OK ends the store with that status, before anything is sent.
 */
#include "drivers/rk370xe/rk370xe_print_store.h"

#include <span>

#include "core/scan_image.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/rk350/rk350_print_store.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/shared/print_image.h"
#include "drivers/shared/print_image_buffer.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::rk370xe {
namespace {

using rk350::PrintArea;

constexpr int32_t kPaddedDots = 384;
// What request 0x96 can carry as bytes per line.
constexpr int32_t kMaxLineBytes = 0x7FFF;

// The pictures a store leaves of its steps, in the current directory.
struct Pictures {
    const char* loaded;
    const char* expanded;
    const char* placed;
    const char* packed;
};
constexpr Pictures kRomPictures{"rom_a.bmp", "rom_b.bmp", "rom_c.bmp", "rom_d.bmp"};
constexpr Pictures kRamPictures{"ram_a.bmp", "ram_b.bmp", "ram_c.bmp", "ram_d.bmp"};

// A picture that cannot be written costs the store nothing.
void Picture(const char* name, const ScanImage& record) {
    RK370XE_SaveImageBmpFixedRes(name, &record);
}

// The packed record (rows of PackedLineBytes(width)) to the area as the family sends it.
int SendPacked(const ScanImage& packed, PrintArea area, int passes) {
    const int32_t line = shared::PackedLineBytes(packed.width);
    // Both factors are widened before the multiplication, so the byte count is not formed in
    // signed 32-bit arithmetic: 216 bytes × 910 lines gives 196560. The span only views the
    // record's data, so the record must stay alive until the send returns.
    const std::span<const uint8_t> raster(
        packed.data, static_cast<size_t>(line) * static_cast<size_t>(packed.height));
    return rk350::SendPrintImage(raster, line, packed.height, area, g_rk370xe, passes);
}

// Load, expand, place at the column, pack and send, with a picture after each step.
int StoreAtColumn(const char* path, uint32_t column, PrintArea area) {
    // Tested before the file is opened, so a bad column leaves no pictures behind. 1728 itself
    // passes, although it leaves a narrower row no room on the canvas.
    if (column > static_cast<uint32_t>(kHeadDots)) return TOLMARIX_OUT_OF_RANGE;
    shared::OwnedPrintRecord work;
    ScanImage& image = work.image;
    if (const int status = RK370XE_LoadBmp(&image, path); status != TOLMARIX_OK) return status;
    const Pictures& pictures = area == PrintArea::Rom ? kRomPictures : kRamPictures;
    Picture(pictures.loaded, image);
    // The packed line is 216 bytes whatever the file's width, so the height can be judged before
    // the costlier steps. The first picture is already written by then, so an image that is too
    // tall still leaves it.
    if (!rk350::FitsPrintArea(image.height, shared::PackedLineBytes(kHeadDots)))
        return TOLMARIX_PRINT_IMAGE;
    if (const int status = RK370XE_ExpandTo8Bit(&image); status != TOLMARIX_OK) return status;
    Picture(pictures.expanded, image);
    if (const int status = RK370XE_PadTo1728(&image, column); status != TOLMARIX_OK)
        return status;
    Picture(pictures.placed, image);
    if (const int status = RK370XE_PackHeadBits(&image); status != TOLMARIX_OK) return status;
    Picture(pictures.packed, image);
    return SendPacked(image, area, rk350::kStorePasses);
}

}  // namespace

// The new width comes from the stride, so the padding at the end of each row becomes part of the
// picture. A 1-bit row of 100 pixels has a stride of 16 bytes and becomes 128 pixels; an 8-bit row
// of 101 becomes 104.
int RK370XE_ExpandTo8Bit(ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 1 && record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    const int64_t stride = ScanImageStride(record->width, record->bits);
    // Held in 64 bits because eight times the stride can pass the 32-bit range; the next test
    // refuses such a width, and an empty one, before the cast below.
    const int64_t width = record->bits == 1 ? 8 * stride : stride;
    if (width < 1 || width > INT32_MAX) return TOLMARIX_PRINT_IMAGE;
    return shared::PlaceOnPrintCanvas(
        record, {.dots = static_cast<int32_t>(width), .lines = 0, .mirrored = false, .column = 0});
}

int RK370XE_PadTo1728(ScanImage* record, uint32_t column) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // Repeated from StoreAtColumn because this step can also be called by itself. It applies even
    // to a wide row, which would not use the column.
    if (column > static_cast<uint32_t>(kHeadDots)) return TOLMARIX_OUT_OF_RANGE;
    if (record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    // A wider row keeps its last 1728 pixels: it begins that far left of the canvas.
    const int32_t at = record->width > kHeadDots ? kHeadDots - record->width
                                                 : static_cast<int32_t>(column);
    // A row of 2000 pixels gets column 1728 - 2000 = -272, so its first 272 pixels fall off the
    // left and the rest fill the canvas. A row of 300 at column 1600 keeps its first 128.
    return shared::PlaceOnPrintCanvas(
        record, {.dots = kHeadDots, .lines = 0, .mirrored = false, .column = at});
}

int RK370XE_PackHeadBits(ScanImage* record) { return shared::PackPrintImage(record); }

int RK370XE_SaveImageBmpFixedRes(const char* path, const ScanImage* record) {
    return rk220::RK220_SaveImageBmp2(path, record);
}

int RK370XE_SaveRomImageFromBmp(const char* path, uint32_t column) {
    return StoreAtColumn(path, column, PrintArea::Rom);
}

// The preparation comes first, so its refusal is what the caller sees even when the column or the
// path is bad too.
int RK370XE_SaveRamImage(const char* path, uint32_t column) {
    if (const int refused = rk350::PrepareRamStore(); refused != TOLMARIX_OK) return refused;
    return RK370XE_SaveRamImageFromBmp(path, column);
}

int RK370XE_SaveRamImageFromBmp(const char* path, uint32_t column) {
    return StoreAtColumn(path, column, PrintArea::Ram);
}

// Image 0 selects the ROM area and every other value the RAM area, by way of the entry that runs
// the RAM preparation first.
int RK370XE_VQ_TPHSaveData(const char* path, uint32_t image, uint32_t column) {
    return image == 0 ? RK370XE_SaveRomImageFromBmp(path, column)
                      : RK370XE_SaveRamImage(path, column);
}

int RK370XE_AddTopMargin(ScanImage* record, int32_t rows) {
    return shared::PutBlankRowsInFront(record, rows);
}

int RK370XE_RotateImage(int angle, ScanImage* record) {
    return shared::RotatePrintImage(angle, record);
}

int RK370XE_PadTo384(ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8 || record->width > kPaddedDots) return TOLMARIX_PRINT_IMAGE;
    // The width test above keeps the column from going negative: a row of 104 pixels starts at
    // 280, and one of 384 starts at 0.
    return shared::PlaceOnPrintCanvas(record, {.dots = kPaddedDots,
                                              .lines = 0,
                                              .mirrored = false,
                                              .column = kPaddedDots - record->width});
}

int RK370XE_SaveRomImagePadded(const char* path) {
    shared::OwnedPrintRecord work;
    ScanImage& image = work.image;
    if (const int status = RK370XE_LoadBmp(&image, path); status != TOLMARIX_OK) return status;
    if (!rk350::FitsPrintArea(image.height, shared::PackedLineBytes(kPaddedDots)))
        return TOLMARIX_PRINT_IMAGE;
    // The order is fixed: padding needs the 8-bit record that expanding makes, and packing must
    // see the finished row. An image wider than 384 pixels after expanding is refused by the
    // second step, so nothing is sent.
    for (int (*step)(ScanImage*) : {RK370XE_ExpandTo8Bit, RK370XE_PadTo384, RK370XE_PackHeadBits})
        if (const int status = step(&image); status != TOLMARIX_OK) return status;
    return SendPacked(image, PrintArea::Rom, rk350::kStorePasses);
}

int RK370XE_SaveRamImageFromBmp2(const char* path) {
    shared::OwnedPrintRecord work;
    ScanImage& image = work.image;
    if (const int status = RK370XE_LoadBmp(&image, path); status != TOLMARIX_OK) return status;
    if (const int status = RK370XE_ExpandTo8Bit(&image); status != TOLMARIX_OK) return status;
    // The line length here follows the expanded width, so the area test has to wait until after
    // the expansion, unlike in the stores with a fixed row. Expanded rows of 128 pixels give 16
    // bytes a line.
    const int32_t line = shared::PackedLineBytes(image.width);
    if (line > kMaxLineBytes || !rk350::FitsPrintArea(image.height, line))
        return TOLMARIX_PRINT_IMAGE;
    if (const int status = RK370XE_PackHeadBits(&image); status != TOLMARIX_OK) return status;
    return SendPacked(image, PrintArea::Ram, 1);
}

}  // namespace tolmarix::rk370xe
