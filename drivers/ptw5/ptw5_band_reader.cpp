/*
 * Cuts a stream of fixed-size transfers into lines and places them as rows in one image record per
 * side. BandGeometryOf and TransferBytes give the sizes, PipeBands supplies transfers from USB and
 * ends the stream on a stall, and ReadBands hands each transfer to PlaceRow line by line. The
 * geometry, the buffer size and the number of sides must agree, since the offsets within a
 * transfer are computed from them.
 */
#include "drivers/ptw5/ptw5_band_reader.h"

#include <algorithm>
#include <cstring>

#include "core/scan_image.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/shared/pipe_block_source.h"
#include "drivers/shared/row_operations.h"

namespace tolmarix::ptw5 {
namespace {

using shared::kBlockLines;
using shared::kBlockStatusBytes;

}  // namespace

// The row must be at least as long as the line, because the output is the row's first line.size()
// bytes.
void PlaceRow(RowOrder order, int bits, std::span<const uint8_t> line, std::span<uint8_t> row) {
    const std::span<uint8_t> out = row.first(line.size());
    switch (order) {
        case RowOrder::Mirrored:
            shared::ByteReversedRow(line, out);
            // At 8 bits a byte is one pixel, so reversing the bytes already mirrors the line. At 4
            // or 1 bits the pixels inside each byte must be turned round too, which is done in
            // place.
            if (bits != 8) shared::BitSwappedRow(out, out, bits);
            break;
        case RowOrder::AsSent: std::memcpy(out.data(), line.data(), line.size()); break;
        case RowOrder::PixelsSwapped: shared::BitSwappedRow(line, out, bits); break;
        case RowOrder::BytesReversed: shared::ByteReversedRow(line, out); break;
    }
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(line.size()), row.end(), uint8_t{0});
}

BandGeometry BandGeometryOf(int32_t width, uint8_t pixel_code) {
    BandGeometry g;
    g.width = std::max<int32_t>(width, 0);
    g.bits = shared::BitsOfFormat(pixel_code);
    // 1728 pixels take 1728 bytes at 8 bits, 864 at 4 and 216 at 1. The division drops a
    // remainder, so pixels that do not fill a last byte are not counted.
    g.line_bytes = static_cast<uint32_t>(g.width) * static_cast<uint32_t>(g.bits) / 8;
    g.band_bytes = static_cast<uint32_t>(kBlockLines) * g.line_bytes;
    return g;
}

uint32_t TransferBytes(const BandGeometry& g, int sides) {
    return kBlockStatusBytes + g.band_bytes * static_cast<uint32_t>(sides);
}

int32_t WholeBands(int32_t lines) {
    if (lines <= 0) return 0;
    // The sum is made in 64 bits so that a line count near the int32_t limit cannot overflow while
    // rounding up; 33 lines become 64.
    return static_cast<int32_t>((static_cast<int64_t>(lines) + kBlockLines - 1) / kBlockLines *
                                kBlockLines);
}

BandReadResult ReadBands(const shared::BlockSource& source, const BandGeometry& g,
                         int32_t expected_lines, int32_t capacity,
                         std::span<const SideTarget> sides) {
    const auto stride = static_cast<size_t>(ScanImageStride(g.width, g.bits));
    const int32_t cap = std::max<int32_t>(capacity, 0);
    int32_t placed = 0;
    auto place = [&](const uint8_t* transfer) {
        // With a capacity of 100 the transfers place 32, 32, 32, 4 and then 0 rows, while reading
        // goes on.
        const int32_t lines = std::min<int32_t>(kBlockLines, cap - placed);
        for (size_t side = 0; side < sides.size(); ++side) {
            // The sides follow one another after the status bytes. With 1728 bytes per line, side
            // 0 starts at byte 2 and side 1 at byte 55298.
            const uint8_t* band = transfer + kBlockStatusBytes + side * g.band_bytes;
            uint8_t* rows = sides[side].record->data + static_cast<size_t>(placed) * stride;
            for (int32_t k = 0; k < lines; ++k)
                PlaceRow(sides[side].order, g.bits, {band + k * g.line_bytes, g.line_bytes},
                         {rows + k * stride, stride});
        }
        placed += std::max(lines, 0);
    };
    const shared::StreamResult r = shared::ReadBlockStream(
        source, {TransferBytes(g, static_cast<int>(sides.size())), expected_lines}, place);
    // Set after the stream has ended, so the height is the number of rows really placed, also for
    // an image cut short.
    for (const SideTarget& t : sides) {
        t.record->width = g.width;
        t.record->height = placed;
        t.record->bits = g.bits;
    }
    return {placed, r.blocks > 0};
}

shared::BlockSource PipeBands(std::span<uint8_t> buffer, uint32_t stall_ms, shared::PipeRead read) {
    shared::BlockSource pipe = shared::PipeBlocks(buffer, read);
    uint32_t last = PlatformTickMs();
    return [pipe = std::move(pipe), stall_ms, last](uint32_t bytes) mutable -> const uint8_t* {
        const uint8_t* transfer = pipe(bytes);
        const uint32_t now = PlatformTickMs();
        // The unsigned difference stays right when the tick counter wraps. A transfer that arrives
        // too late is dropped, and the first one is timed from the creation of the source.
        if (transfer == nullptr || now - last > stall_ms) return nullptr;
        last = now;
        return transfer;
    };
}

}  // namespace tolmarix::ptw5
