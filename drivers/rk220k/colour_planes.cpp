/*
 * Splits raw scan rows into colour planes and does the size arithmetic for it. LayoutOf turns a
 * colour mode into a row pattern, SeparatePlanes applies that pattern to up to two records, and
 * PlaceRows copies or packs each plane. PlaneLineBytes and LinesThatFit let a caller limit the
 * line count beforehand, since the placing functions write as many lines as they are told.
 */
#include "drivers/rk220k/colour_planes.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/scan_image.h"
#include "drivers/shared/row_operations.h"

namespace tolmarix::rk220k {

uint32_t LineWidth(int dpi, uint32_t width) {
    if (dpi == 100) return 864;
    if (dpi == 200) return 1728;
    return width;
}

int32_t BitsOfPixelFormat(uint32_t code, int32_t current) {
    switch (code) {
        case 0: return 8;
        case 1: return 4;
        case 2: return 1;
        case 24: return 24;
        default: return current;
    }
}

std::optional<ModeLayout> LayoutOf(uint8_t mode) {
    switch (mode) {
        case 0: return ModeLayout{3, -1, -1};
        case 1: return ModeLayout{2, kRed, kGreen};
        case 2: return ModeLayout{2, kBlue, kGreen};
        case 3: return ModeLayout{2, kBlue, kRed};
        case 4: return ModeLayout{1, kRed, -1};
        case 5: return ModeLayout{1, kGreen, -1};
        case 6: return ModeLayout{1, kBlue, -1};
        default: return std::nullopt;
    }
}

// The 0 for other depths works as a signal: LinesThatFit then lets every line through and
// PlaceRows returns before it writes.
uint64_t PlaneLineBytes(uint32_t width, int32_t bits) {
    if (bits != 8 && bits != 4 && bits != 1) return 0;
    return static_cast<uint64_t>(ScanImageStride(width, bits));
}

int64_t LinesThatFit(uint64_t room, uint64_t line_bytes, int64_t lines) {
    // A negative count must stop here, because the cast to unsigned below would turn it into a
    // huge one.
    if (lines <= 0) return 0;
    if (line_bytes == 0) return lines;
    // Only whole lines count: 10000 bytes of room hold 5 lines of 1728 bytes, even when 8 are
    // asked for.
    return static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(lines), room / line_bytes));
}

void PlaceRows(const uint8_t* raw, uint32_t width, int64_t lines, int step, int offset,
               int32_t bits, uint8_t threshold, uint8_t* out) {
    const uint64_t line_bytes = PlaneLineBytes(width, bits);
    if (line_bytes == 0 || out == nullptr) return;
    for (int64_t i = 0; i < lines; ++i) {
        const std::span<const uint8_t> row(raw + (static_cast<uint64_t>(i) * step + offset) * width,
                                           width);
        const std::span<uint8_t> line(out + static_cast<uint64_t>(i) * line_bytes, line_bytes);
        if (bits == 8) {
            std::memcpy(line.data(), row.data(), width);
            // The stride can be longer than the row, so the padding is cleared rather than left
            // with old memory contents.
            std::fill(line.begin() + width, line.end(), uint8_t{0});
        } else if (bits == 4) {
            shared::PackNibbles(row, line, shared::PackOrder::HighFirst);
        } else {
            shared::PackBits(row, line, threshold, shared::PackOrder::HighFirst);
        }
    }
}

void SeparatePlanes(const uint8_t* raw, uint32_t width, int64_t lines, const ModeLayout& layout,
                    const ColourImageSettings& settings, ScanImage* first, ScanImage* second) {
    const int step = layout.rows_per_line;
    const auto place = [&](ScanImage* record, int row, int channel) {
        // A channel of -1 must leave before the threshold lookup, where it would be used as an
        // index.
        if (record == nullptr || channel < 0) return;
        PlaceRows(raw, width, lines, step, row, record->bits,
                  settings.threshold_cache[static_cast<size_t>(channel)], record->data);
    };
    // The threshold follows the colour, not the record: mode 2 puts rows 0, 2, 4 in the first
    // record with the blue threshold and rows 1, 3, 5 in the second with the green one.
    place(first, 0, layout.first_channel);
    place(second, 1, layout.second_channel);
}

}  // namespace tolmarix::rk220k
