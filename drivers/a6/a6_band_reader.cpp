#include "drivers/a6/a6_band_reader.h"

#include <algorithm>
#include <cstring>

#include "core/scan_image.h"
#include "drivers/ptw5/ptw5_scan.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/pipe_block_source.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::a6 {
namespace {

using ptw5::BandGeometry;
using ptw5::RowOrder;
using shared::kBlockLines;
using shared::kBlockStatusBytes;

constexpr int32_t kA6Width = 864;
constexpr uint16_t kDrainingWords[] = {0xD001, 0xD102, 0xD103};

bool EndsImage(const uint8_t* transfer) { return transfer[0] == 1 || transfer[0] == 2; }

// Back rows are mirrored; at 1 bit the firmware packs them so that reversing the bytes is
// enough.
RowOrder BackOrder(int bits) { return bits == 1 ? RowOrder::BytesReversed : RowOrder::Mirrored; }

struct Counted {
    int32_t lines = 0;
    bool arrived = false;
};

// Copies a transfer's bands into the image buffer at line `at` of each side.
void Keep(BandBuffers& b, const uint8_t* transfer, int32_t at) {
    const size_t side_bytes = static_cast<size_t>(b.expected) * b.geometry.line_bytes;
    for (int side = 0; side < b.sides; ++side)
        std::memcpy(b.image.get() + side * side_bytes + static_cast<size_t>(at) * b.geometry.line_bytes,
                    transfer + kBlockStatusBytes + side * b.geometry.band_bytes, b.geometry.band_bytes);
}

Counted ReadDraining(BandBuffers& b) {
    const shared::BlockSource source = ptw5::PipeBands({b.transfer.get(), b.transfer_bytes},
                                                      ptw5::kBandStallMs, shared::ReadWholeBlock);
    int32_t at = 0;
    const shared::StreamResult r = shared::ReadBlockStream(
        source, {b.transfer_bytes, b.expected}, [&](const uint8_t* transfer) {
            Keep(b, transfer, at);
            at += kBlockLines;
        });
    return {r.lines, r.blocks > 0};
}

Counted ReadCounting(BandBuffers& b) {
    const shared::BlockSource source = ptw5::PipeBands({b.transfer.get(), b.transfer_bytes});
    Counted c;
    while (c.lines < b.expected) {
        const uint8_t* transfer = source(b.transfer_bytes);
        if (transfer == nullptr) break;
        c.arrived = true;
        if (EndsImage(transfer)) break;
        Keep(b, transfer, c.lines);
        c.lines += kBlockLines;
    }
    // The firmware of these words sends a last band that is not part of the image.
    if (c.lines != 0) c.lines -= kBlockLines;
    return c;
}

// Sets the record's geometry, clamping its height to [0, rows].
int32_t Describe(ScanImage& record, int bits, int32_t rows) {
    record.width = kA6Width;
    record.bits = bits;
    record.height = std::clamp<int32_t>(record.height, 0, std::max<int32_t>(rows, 0));
    return record.height;
}

// `h` front rows, then for two sides `h` back rows, into the record's data.
void Convert(const BandGeometry& g, const uint8_t* front_lines, const uint8_t* back_lines,
             int32_t h, ScanImage& record, RowOrder front_order) {
    const size_t stride = static_cast<size_t>(ScanImageStride(kA6Width, g.bits));
    const size_t line = g.line_bytes;
    // Lines of another scan width than the record's are cut to its rows.
    const size_t placed = std::min(line, stride);
    for (int32_t r = 0; r < h; ++r)
        ptw5::PlaceRow(front_order, g.bits, {front_lines + r * line, placed},
                       {record.data + r * stride, stride});
    if (back_lines == nullptr) return;
    for (int32_t r = 0; r < h; ++r)
        ptw5::PlaceRow(BackOrder(g.bits), g.bits, {back_lines + r * line, placed},
                       {record.data + (h + r) * stride, stride});
}

}  // namespace

bool BandBuffers::allocate(ptw5::Ptw5State& s, bool two_sided) {
    s.scan_width = kA6Width;
    geometry = ptw5::BandGeometryOf(kA6Width, s.pixel_code);
    sides = two_sided ? 2 : 1;
    expected = ptw5::WholeBands(s.line_number);
    transfer_bytes = ptw5::TransferBytes(geometry, sides);
    transfer = shared::AllocateWorkingStorage(transfer_bytes);
    // At least one band, so that a line number of 0 leaves room for what a transfer holds.
    image = shared::AllocateWorkingStorage(static_cast<size_t>(sides) *
                                          std::max<int32_t>(expected, kBlockLines) *
                                          geometry.line_bytes);
    if (transfer) std::memset(transfer.get(), 0, transfer_bytes);
    return transfer != nullptr && image != nullptr;
}

bool DrainsTransfers(uint16_t word) {
    return std::find(std::begin(kDrainingWords), std::end(kDrainingWords), word) !=
           std::end(kDrainingWords);
}

int A6_ReadScanBlocks(ptw5::Ptw5State& s, BandBuffers& b, ScanImage& front, ScanImage* back) {
    const Counted c = DrainsTransfers(s.firmware_word) ? ReadDraining(b) : ReadCounting(b);
    const int32_t received = std::min<int32_t>({c.lines, b.expected, s.line_number});
    const int32_t h = Describe(front, b.geometry.bits, received);
    if (back != nullptr) Describe(*back, b.geometry.bits, received);
    const size_t side_bytes = static_cast<size_t>(b.expected) * b.geometry.line_bytes;
    Convert(b.geometry, b.image.get(), b.sides == 2 ? b.image.get() + side_bytes : nullptr, h,
            front, RowOrder::PixelsSwapped);
    return b.expected > 0 && !c.arrived ? TOLMARIX_DEVICE_ERROR : TOLMARIX_OK;
}

int A6_ReadWholeImage(const ptw5::Ptw5State& s, ScanImage& record, uint32_t lines,
                      bool two_sided) {
    const BandGeometry g = ptw5::BandGeometryOf(s.scan_width, s.pixel_code);
    uint32_t bytes = 0;
    const auto data = ptw5::ReadWholeLines(s, lines, two_sided, bytes);
    if (!data) return TOLMARIX_DEVICE_ERROR;
    const size_t side_bytes = size_t{g.line_bytes} * lines;
    // The device's count sizes the read, not what goes into the caller's record.
    const int32_t rows = std::min<int64_t>({int64_t{lines}, int64_t{s.line_number}, record.height});
    const int32_t h = Describe(record, g.bits, rows);
    if (two_sided)  // the back's rows come first
        Convert(g, data.get() + side_bytes, data.get(), h, record, RowOrder::PixelsSwapped);
    else
        Convert(g, data.get(), nullptr, h, record,
                g.bits == 1 ? RowOrder::PixelsSwapped : RowOrder::AsSent);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::a6
