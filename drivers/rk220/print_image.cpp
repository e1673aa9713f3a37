/*
 * Prepares a scan record for printing: places it on a canvas as wide as the print head, adds blank
 * rows in front, and packs the grey rows to 1 bit. Each step builds a new buffer and swaps it into
 * the record as its last act, so a step that fails leaves the record as it was. The canvas step
 * takes any depth from 1 bit up and yields 8 bits, which the other two demand.
 */
#include "drivers/rk220/print_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "api/scan_image.h"
#include "drivers/rk220/print_image_buffer.h"

namespace tolmarix::rk220 {
namespace {

// The image columns [first, last) of a stored row that land inside a canvas of `dots` columns,
// where column x lands at anchor - x (mirrored) or anchor + x.
struct ColumnRange {
    int64_t first = 0;
    int64_t last = 0;
};

// Solves the landing condition for x, so that the copy loops need no test per pixel. Mirrored with
// anchor 9, 8 dots and 10 pixels, the range is [2, 10): column 2 lands on dot 7 and column 9 on
// dot 0. Unmirrored with anchor -3, the first column is 3, which lands on dot 0.
ColumnRange InsideCanvas(int64_t anchor, bool mirrored, int64_t pixels, int64_t dots) {
    ColumnRange r;
    if (mirrored) {  // 0 <= anchor - x < dots
        r.first = std::max<int64_t>(0, anchor - dots + 1);
        r.last = std::min<int64_t>(pixels, anchor + 1);
    } else {  // 0 <= anchor + x < dots
        r.first = std::max<int64_t>(0, -anchor);
        r.last = std::min<int64_t>(pixels, dots - anchor);
    }
    // An image wholly beside the canvas gives a last before the first; it is made an empty range
    // so no length comes out negative.
    if (r.last < r.first) r.last = r.first;
    return r;
}

}  // namespace

// `rows` must not exceed the rows of either the source or the canvas. Dots that no image column
// reaches keep the canvas's fill.
void PlaceImageRows(const ScanImage& source, const PrintHeadShape& head, int32_t rows,
                    std::span<uint8_t> canvas) {
    const int64_t stride = ScanImageStride(source.width, source.bits);
    const bool one_bit = source.bits == 1;
    // Stored row length in pixels, and the pixels of it that belong to the image.
    const int64_t row_pixels = one_bit ? 8 * stride : stride;
    // At depths other than 1 and 8 each stored byte is treated as one column, so the count is in
    // bytes, rounded up: 101 pixels of 4 bits make 51.
    const int64_t image_pixels =
        one_bit || source.bits == 8
            ? source.width
            : std::min<int64_t>(stride, (int64_t{source.width} * source.bits + 7) / 8);
    // Mirroring turns the stored row with its padding, not just the image. A 1-bit row of 10
    // pixels in a 4-byte stride has 32 stored pixels, so at column 0 pixel 0 lands on dot 31 and
    // pixel 9 on dot 22.
    const int64_t anchor = head.column + (head.mirrored ? row_pixels - 1 : 0);
    const ColumnRange cols = InsideCanvas(anchor, head.mirrored, image_pixels, head.dots);
    const int64_t step = head.mirrored ? -1 : 1;

    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* src = source.data + r * stride;
        uint8_t* row = canvas.data() + r * head.dots;
        if (one_bit) {
            for (int64_t x = cols.first; x < cols.last; ++x) {
                // The leftmost pixel is the high bit: pixel 10 is bit 5 of byte 1.
                const uint8_t set = (src[x >> 3] >> (7 - (x & 7))) & 1;
                row[anchor + step * x] = static_cast<uint8_t>(0 - set);  // 255 or 0
            }
        } else if (head.mirrored) {
            // The anchor may lie outside the row, but the range keeps each index from 0 to `dots`
            // - 1.
            for (int64_t x = cols.first; x < cols.last; ++x) row[anchor - x] = src[x];
        } else if (cols.last > cols.first) {
            std::memcpy(row + anchor + cols.first, src + cols.first,
                        static_cast<size_t>(cols.last - cols.first));
        }
    }
}

void PackPrintRows(std::span<const uint8_t> grey, int32_t width, int32_t rows,
                   std::span<uint8_t> packed) {
    const int32_t line = PackedLineBytes(width);
    const int32_t whole = width / 8;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* src = grey.data() + static_cast<size_t>(r) * width;
        uint8_t* dst = packed.data() + static_cast<size_t>(r) * line;
        int32_t k = 0;
        for (; k < whole; ++k, src += 8) {
            dst[k] = static_cast<uint8_t>(PrintBit(src[0]) << 7 | PrintBit(src[1]) << 6 |
                                          PrintBit(src[2]) << 5 | PrintBit(src[3]) << 4 |
                                          PrintBit(src[4]) << 3 | PrintBit(src[5]) << 2 |
                                          PrintBit(src[6]) << 1 | PrintBit(src[7]));
        }
        // Packs the pixels left over after the whole bytes. With a width of 13, five pixels fill
        // bits 7 to 3 and the low three stay 0; line bytes past the last pixel are written as 0.
        for (; k < line; ++k) {
            uint8_t byte = 0;
            for (int32_t j = 0; j < 8 && 8 * k + j < width; ++j, ++src)
                byte |= static_cast<uint8_t>(PrintBit(*src) << (7 - j));
            dst[k] = byte;
        }
    }
}

int PlaceOnPrintCanvas(ScanImage* record, const PrintHeadShape& head) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->width < 1 || record->height < 1 || record->bits < 1 || head.dots < 1 ||
        head.lines < 0)
        return TOLMARIX_PRINT_IMAGE;
    // A head with 0 lines takes the record's height.
    const int32_t lines = head.lines == 0 ? record->height : head.lines;
    // Canvas rows are exactly `dots` bytes long, whatever the record stride rule would make them.
    const auto bytes = ScanImageBytes(head.dots, 8, lines, kPrintImageLimit);
    if (!bytes) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer canvas = AllocatePrintBuffer(*bytes, 0xFF);
    if (!canvas) return TOLMARIX_PRINT_IMAGE;
    // A record taller than the canvas loses its last rows; a shorter one leaves the rows below it
    // at the fill of 0xFF.
    PlaceImageRows(*record, head, std::min(record->height, lines), {canvas.get(), *bytes});
    ReplaceRecordData(*record, std::move(canvas), head.dots, lines, 8);
    return TOLMARIX_OK;
}

int PutBlankRowsInFront(ScanImage* record, int32_t rows) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8 || record->width < 0 || record->height < 0 || rows < 0)
        return TOLMARIX_PRINT_IMAGE;
    // Added in 64 bits, so the sum cannot overflow before it is held against the limits below.
    const int64_t lines = int64_t{record->height} + rows;
    // Rows are taken to be `width` bytes apart with no padding, as the canvas step leaves them.
    const uint64_t row = static_cast<uint64_t>(record->width);
    const auto bytes = ScanImageBytes(record->width, 8, lines, kPrintImageLimit);
    // The size is checked against the print limit, and the line count separately because the
    // record's height is a 32-bit field.
    if (!bytes || lines > INT32_MAX) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer shifted = AllocatePrintBuffer(row * static_cast<uint64_t>(lines), 0xFF);
    if (!shifted) return TOLMARIX_PRINT_IMAGE;
    std::memcpy(shifted.get() + row * static_cast<uint64_t>(rows), record->data,
                row * static_cast<uint64_t>(record->height));
    ReplaceRecordData(*record, std::move(shifted), record->width, static_cast<int32_t>(lines), 8);
    return TOLMARIX_OK;
}

int PackPrintImage(ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8 || record->width < 0 || record->height < 0) return TOLMARIX_PRINT_IMAGE;
    // The source size, again with unpadded rows. The negative checks above make the unsigned casts
    // keep their values.
    const uint64_t grey = uint64_t{static_cast<uint32_t>(record->width)} *
                          static_cast<uint32_t>(record->height);
    const auto bytes = ScanImageBytes(record->width, 1, record->height, kPrintImageLimit);
    // Both the packed size and the grey size must fit the limit, since the packing reads all of
    // the one and writes the other.
    if (!bytes || grey > kPrintImageLimit) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer packed = AllocatePrintBuffer(*bytes, 0);
    if (!packed) return TOLMARIX_PRINT_IMAGE;
    PackPrintRows({record->data, grey}, record->width, record->height, {packed.get(), *bytes});
    ReplaceRecordData(*record, std::move(packed), record->width, record->height, 1);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
