// The PTW5 family's band reader: turns the device's band stream into image rows.
//
// A transfer is 2 status bytes and 32 lines of each side the scan reads (status byte 0 of 1 or
// 2: the image's last transfer). Each line goes straight into its row of the record it belongs
// to, mirrored or not, so a side is copied once and nothing is allocated per line. The stream is
// bounded: rows beyond the record's capacity are read and dropped, at most 255 transfers are
// drained after the expected lines, and a stream that stops (a failed or short read, or no
// transfer within the stall time on the platform clock) ends the image.
#pragma once

#include <cstdint>
#include <span>

#include "device/usb_link.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/pipe_block_source.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

// The longest the device may take over one transfer before its stream counts as stopped.
inline constexpr uint32_t kBandStallMs = 10000;

struct BandGeometry {
    int32_t width = 0;         // pixels per line
    int bits = 8;              // 8, 4 or 1
    uint32_t line_bytes = 0;   // one line of one side as it arrives
    uint32_t band_bytes = 0;   // 32 lines of one side
};

// Pixel code 1: 4 bits, 2: 1 bit, any other: 8 bits.
BandGeometry BandGeometryOf(int32_t width, uint8_t pixel_code);
// Bytes of one transfer for one or two sides.
uint32_t TransferBytes(const BandGeometry& g, int sides);

// How a side's lines become rows.
enum class RowOrder {
    Mirrored,       // bytes reversed and the pixels within each byte reversed
    AsSent,         // bytes as they came
    PixelsSwapped,  // bytes in order, the pixels within each byte reversed
    BytesReversed,  // bytes reversed, each byte as it came
};

// One line into a row of a record in the order; the row's bytes past the line are cleared.
void PlaceRow(RowOrder order, int bits, std::span<const uint8_t> line, std::span<uint8_t> row);

struct SideTarget {
    ScanImage* record = nullptr;
    RowOrder order = RowOrder::AsSent;
};

struct BandReadResult {
    int32_t rows = 0;      // rows placed in each record
    bool arrived = false;  // at least one transfer of the image arrived
};

// Reads transfers until `expected_lines` (a multiple of 32) are counted or the image ends, then
// drains; places at most `capacity` rows per side, each record's data at the stride of the
// geometry's width and depth, and sets each record's width, height and bits.
BandReadResult ReadBands(const shared::BlockSource& source, const BandGeometry& g,
                         int32_t expected_lines, int32_t capacity,
                         std::span<const SideTarget> sides);

// Transfers from the bulk-in pipe, each read with `read` (in pieces of 16384 bytes unless said
// otherwise) into `buffer` (as large as a transfer); a stream silent longer than the stall time
// on the platform clock has stopped.
shared::BlockSource PipeBands(std::span<uint8_t> buffer, uint32_t stall_ms = kBandStallMs,
                             shared::PipeRead read = Usb_BulkRead);

// Lines rounded up to whole transfers (0 for no lines).
int32_t WholeBands(int32_t lines);

}  // namespace tolmarix::ptw5
