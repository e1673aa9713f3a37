/*
 * Builds a finished record from lines staged in memory, the front's rows first and the back's
 * after them in the same data. One routine packs 8-bit lines to the wanted depth, the other
 * reorders lines that arrived packed. Both take the row count from the front, so the back must
 * have staged at least as many lines, and the record's data must have room for both sides.
 */
#include "drivers/rk220/image_assembly.h"

#include <algorithm>
#include <cstring>

#include "api/scan_image.h"

namespace tolmarix::rk220 {
namespace {

void PackRow(std::span<const uint8_t> pixels, std::span<uint8_t> out, int bits,
             uint8_t threshold, PackOrder order) {
    if (bits == 4) {
        PackNibbles(pixels, out, order);
    } else if (bits == 1) {
        PackBits(pixels, out, threshold, order);
    } else {
        // A line shorter than the stride leaves padding, which is zeroed; a longer one is cut at
        // the stride.
        const size_t n = std::min(pixels.size(), out.size());
        std::memcpy(out.data(), pixels.data(), n);
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), uint8_t{0});
    }
}

std::span<const uint8_t> Row(const StagedSide& side, int32_t row) {
    return {side.data + static_cast<size_t>(row) * side.row_bytes, side.row_bytes};
}

// The height counts one side's rows even when the data goes on with the back's.
void Describe(ScanImage& record, int32_t width, int32_t rows, int bits) {
    record.width = width;
    record.height = rows;
    record.bits = bits;
}

}  // namespace

void AssembleEightBit(const EightBitAssembly& how, StagedSide front, const StagedSide* back,
                      int32_t width, ScanImage& record) {
    const int32_t rows = front.rows;
    const auto stride = static_cast<size_t>(ScanImageStride(width, how.bits));
    Describe(record, width, rows, how.bits);
    const PackOrder order = how.b0 ? PackOrder::HighFirst : PackOrder::LowFirst;
    const PackOrder front_order =
        how.front_bits_high_first_always && how.bits == 1 ? PackOrder::HighFirst : order;
    uint8_t* out = record.data;
    for (int32_t i = 0; i < rows; ++i, out += stride) {
        std::span<const uint8_t> line = Row(front, i);
        if (how.front_treatment != nullptr) {
            // The treatment works on a copy, which keeps the staged lines as they were.
            // `line_buffer` must hold at least one staged line.
            const std::span<uint8_t> buffer = how.line_buffer.first(line.size());
            std::memcpy(buffer.data(), line.data(), line.size());
            how.front_treatment(how.front_context, buffer);
            line = buffer;
        }
        PackRow(line, {out, stride}, how.bits, how.threshold[0], front_order);
    }
    if (back == nullptr) return;
    const bool upside_down = how.bits == 8 || how.b0;
    for (int32_t i = 0; i < rows; ++i, out += stride)
        PackRow(Row(*back, upside_down ? rows - 1 - i : i), {out, stride}, how.bits,
                how.threshold[1], order);
}

void AssemblePacked(int rotate, int bits, StagedSide front, const StagedSide* back,
                    int32_t width, ScanImage& record) {
    const int32_t rows = front.rows;
    const int32_t total = back != nullptr ? 2 * rows : rows;
    const auto stride = static_cast<size_t>(ScanImageStride(width, bits));
    Describe(record, width, rows, bits);
    const bool turned = rotate == 180;
    for (int32_t r = 0; r < total; ++r) {
        const bool is_front = r < rows;
        const std::span<const uint8_t> in = Row(is_front ? front : *back, is_front ? r : r - rows);
        // Turning covers the whole stack, so the sides change places too: with 2 rows per side,
        // front row 0 goes to row 3 and the back's row 1 to row 0.
        const int32_t target = turned ? total - 1 - r : r;
        const std::span<uint8_t> out{record.data + static_cast<size_t>(target) * stride, stride};
        if (is_front != turned)
            ByteReversedRow(in, out);
        else
            BitSwappedRow(in, out, bits);
        // Clears the padding after the line's bytes, whatever the row operation left there.
        const size_t n = std::min(in.size(), stride);
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), uint8_t{0});
    }
}

}  // namespace tolmarix::rk220
