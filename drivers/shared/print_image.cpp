#include "drivers/shared/print_image.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/scan_image.h"
#include "drivers/shared/print_image_buffer.h"

namespace tolmarix::shared {
namespace {

// The image columns [first, last) of a stored row that land inside a canvas of `dots` columns,
// where column x lands at anchor - x (mirrored) or anchor + x.
struct ColumnRange {
    int64_t first = 0;
    int64_t last = 0;
};

ColumnRange InsideCanvas(int64_t anchor, bool mirrored, int64_t pixels, int64_t dots) {
    ColumnRange r;
    if (mirrored) {  // 0 <= anchor - x < dots
        r.first = std::max<int64_t>(0, anchor - dots + 1);
        r.last = std::min<int64_t>(pixels, anchor + 1);
    } else {  // 0 <= anchor + x < dots
        r.first = std::max<int64_t>(0, -anchor);
        r.last = std::min<int64_t>(pixels, dots - anchor);
    }
    if (r.last < r.first) r.last = r.first;
    return r;
}

// The eight canvas bytes of a stored 1-bit byte, in canvas order: unmirrored the most
// significant bit first, mirrored the least significant first.
using EightDots = std::array<uint8_t, 8>;
constexpr std::array<EightDots, 256> ExpansionTable(bool mirrored) {
    std::array<EightDots, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int i = 0; i < 8; ++i) {
            const int bit = mirrored ? i : 7 - i;
            table[byte][i] = (byte >> bit) & 1 ? 255 : 0;
        }
    return table;
}
constexpr auto kForward = ExpansionTable(false);
constexpr auto kMirrored = ExpansionTable(true);

// Image pixels [cols.first, cols.last) of a 1-bit stored row into their canvas columns: a
// pixel at a time up to a whole stored byte, then eight at a time.
void ExpandBits(const uint8_t* src, uint8_t* row, int64_t anchor, bool mirrored,
                ColumnRange cols) {
    const int64_t step = mirrored ? -1 : 1;
    auto one = [&](int64_t x) {
        row[anchor + step * x] = static_cast<uint8_t>(0 - ((src[x >> 3] >> (7 - (x & 7))) & 1));
    };
    int64_t x = cols.first;
    for (; x < cols.last && (x & 7) != 0; ++x) one(x);
    const auto& table = mirrored ? kMirrored : kForward;
    for (; x + 8 <= cols.last; x += 8) {
        // Mirrored, pixels x to x + 7 land in columns anchor - x - 7 up to anchor - x.
        const int64_t first = mirrored ? anchor - x - 7 : anchor + x;
        std::memcpy(row + first, table[src[x >> 3]].data(), 8);
    }
    for (; x < cols.last; ++x) one(x);
}

}  // namespace

void PlaceImageRows(const ScanImage& source, const PrintHeadShape& head, int32_t rows,
                    std::span<uint8_t> canvas) {
    const int64_t stride = ScanImageStride(source.width, source.bits);
    const bool one_bit = source.bits == 1;
    // Stored row length in pixels, and the pixels of it that belong to the image.
    const int64_t row_pixels = one_bit ? 8 * stride : stride;
    const int64_t image_pixels =
        one_bit || source.bits == 8
            ? source.width
            : std::min<int64_t>(stride, (int64_t{source.width} * source.bits + 7) / 8);
    const int64_t anchor = head.column + (head.mirrored ? row_pixels - 1 : 0);
    const ColumnRange cols = InsideCanvas(anchor, head.mirrored, image_pixels, head.dots);
    const int64_t fitting =
        std::min<int64_t>(rows, static_cast<int64_t>(canvas.size()) / head.dots);

    for (int64_t r = 0; r < fitting; ++r) {
        const uint8_t* src = source.data + r * stride;
        uint8_t* row = canvas.data() + r * head.dots;
        if (one_bit) {
            ExpandBits(src, row, anchor, head.mirrored, cols);
        } else if (cols.last <= cols.first) {
            continue;
        } else if (head.mirrored) {  // pixel x at anchor - x: the run reversed
            std::reverse_copy(src + cols.first, src + cols.last, row + anchor - (cols.last - 1));
        } else {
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
    const int32_t lines = head.lines == 0 ? record->height : head.lines;
    // Canvas rows are exactly `dots` bytes long, whatever the record stride rule would make them.
    const auto bytes = ScanImageBytes(head.dots, 8, lines, kPrintImageLimit);
    if (!bytes) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer canvas = AllocatePrintBuffer(*bytes, 0xFF);
    if (!canvas) return TOLMARIX_PRINT_IMAGE;
    PlaceImageRows(*record, head, std::min(record->height, lines), {canvas.get(), *bytes});
    ReplaceRecordData(*record, std::move(canvas), head.dots, lines, 8);
    return TOLMARIX_OK;
}

int PutBlankRowsInFront(ScanImage* record, int32_t rows) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (record->bits != 8 || record->width < 0 || record->height < 0 || rows < 0)
        return TOLMARIX_PRINT_IMAGE;
    const int64_t lines = int64_t{record->height} + rows;
    const uint64_t row = static_cast<uint64_t>(record->width);
    const auto bytes = ScanImageBytes(record->width, 8, lines, kPrintImageLimit);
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
    const uint64_t grey = uint64_t{static_cast<uint32_t>(record->width)} *
                          static_cast<uint32_t>(record->height);
    const auto bytes = ScanImageBytes(record->width, 1, record->height, kPrintImageLimit);
    if (!bytes || grey > kPrintImageLimit) return TOLMARIX_PRINT_IMAGE;
    PrintBuffer packed = AllocatePrintBuffer(*bytes, 0);
    if (!packed) return TOLMARIX_PRINT_IMAGE;
    PackPrintRows({record->data, grey}, record->width, record->height, {packed.get(), *bytes});
    ReplaceRecordData(*record, std::move(packed), record->width, record->height, 1);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::shared
