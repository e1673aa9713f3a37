/*
 * Turns the bulk-in stream of a started scan into lines in a caller's ScanImage. GeometryOf fixes
 * the transfer layout once, and BandStream then does each read, counting transfers and remembering
 * whether one fell short. LV800_ReadScanBands stores bands while whole ones fit, then hands the
 * same stream to DrainBands, so the read count and the clock run on across both. The record's
 * width and height are its capacity on entry and the image's size on return, so the capacity is
 * taken before either is overwritten.
 */
#include "drivers/lv800/lv800_band_reader.h"

#include <algorithm>
#include <cstring>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::lv800 {
BandGeometry GeometryOf(const BandScan& scan) {
    BandGeometry g;
    g.line = BandLineBytes(scan.pixel_format);
    g.band = kBandLines * g.line;
    // One-sided at 8 bits: 32 * 864 = 27648 for the band and 27650 for the transfer; two-sided
    // gives 55298.
    g.transfer = g.band * (scan.both_sides ? 2 : 1) + kBandStatusBytes;
    const bool first = scan.status == StatusPlace::BeforeBands;
    g.band_at = first ? kBandStatusBytes : 0;
    g.status_at = first ? 0 : g.transfer - kBandStatusBytes;
    return g;
}

bool EndsImage(const uint8_t* transfer, const BandGeometry& g) {
    const uint8_t status = transfer[g.status_at];
    return status == 1 || status == 2;
}

BandStream::BandStream(shared::PipeRead read, const BandGeometry& g)
    : read_(read), g_(g), start_(PlatformTickMs()) {}

BandTransfer BandStream::next(uint8_t* into) {
    uint32_t moved = 0;
    // A read that succeeds but delivers fewer bytes is treated like a failed one.
    const bool full = read_(into, g_.transfer, &moved) == 1 && moved == g_.transfer;
    ++reads_;
    if (full) return {true, g_.band};
    cut_ = true;
    const uint32_t band_moved = moved > g_.band_at ? moved - g_.band_at : 0;
    // Dividing and multiplying by the line size drops a partial line: with the band first at 864
    // bytes a line, 2000 bytes moved count as 1728, two lines.
    return {false, std::min(band_moved, g_.band) / g_.line * g_.line};
}

bool BandStream::late() const {
    // The limit grows with the reads made, so three transfers may take 13000 ms in total and a
    // long image is not cut off by a fixed time.
    const uint64_t allowed =
        kStreamStartAllowanceMs + static_cast<uint64_t>(reads_) * kStreamMsPerTransfer;
    return PlatformTickMs() - start_ > allowed;
}

BandReadResult DrainBands(BandStream& stream, const BandGeometry& g, uint8_t* band,
                          uint8_t* place, uint32_t room, uint32_t& placed) {
    uint32_t drained = 0;
    for (bool first = true;; first = false) {
        std::memset(band, 0, g.transfer);
        const BandTransfer t = stream.next(band);
        if (first) {
            // Only the first transfer can still hold wanted lines, as the caller comes here when
            // less than a whole band of room is left.
            placed = std::min(room, t.band_bytes);
            std::memcpy(place, band + g.band_at, placed);
        }
        // The end is tested before both limits, so an end status in the 255th transfer still gives
        // Complete.
        if (!t.full || EndsImage(band, g)) return BandReadResult::Complete;
        if (++drained >= kBandDrainLimit) return BandReadResult::Overrun;
        if (stream.late()) return BandReadResult::TimedOut;
    }
}

uint32_t BandLineBytes(uint32_t pixel_format) {
    const int bits = shared::BitsOfFormat(static_cast<int>(pixel_format));
    return kLinePixels * static_cast<uint32_t>(bits) / 8;
}

int64_t BandCapacity(const ScanImage& record) {
    if (record.width < 1 || record.height < 1) return 0;
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32, while here it is seen to exceed
    // the range.
    const int64_t c = static_cast<int64_t>(record.width) * record.height;
    return c > INT32_MAX ? 0 : c;
}

int ReadBandTransfer(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkRead16K(buffer, length, moved);
}

BandReadResult LV800_ReadScanBands(ScanImage& record, const BandScan& scan,
                                   shared::PipeRead read, bool* cut) {
    const BandGeometry g = GeometryOf(scan);
    auto band = shared::AllocateWorkingStorage(g.transfer);
    if (!band) return BandReadResult::NoStorage;
    // With capacity 0 nothing is stored, yet the stream is still read to its end by DrainBands.
    const auto capacity = static_cast<uint32_t>(BandCapacity(record));
    uint8_t* data = record.data;
    if (capacity > 0) std::memset(data, 0, capacity);

    BandStream stream(read, g);
    uint32_t offset = 0;
    BandReadResult result = BandReadResult::Complete;
    bool ended = false;
    // Whole bands while one fits, straight into the record where the whole transfer does.
    while (offset + g.band <= capacity) {
        // A read writes the whole transfer, so one that fits only by its band must go through the
        // buffer. A record of 864 by 32 at 8 bits holds 27648 bytes, 2 short of a one-sided
        // transfer.
        const bool direct = offset + g.transfer <= capacity;
        uint8_t* into = direct ? data + offset : band.get();
        const BandTransfer t = stream.next(into);
        if (!direct) std::memcpy(data + offset, into, t.band_bytes);
        offset += t.band_bytes;
        if (!t.full || EndsImage(into, g)) {
            ended = true;
            break;
        }
        if (stream.late()) {
            ended = true;
            result = BandReadResult::TimedOut;
            break;
        }
    }
    // The rest of the record from the next transfer, then on to the end status.
    if (!ended) {
        uint32_t placed = 0;
        result = DrainBands(stream, g, band.get(), data + offset, capacity - offset, placed);
        offset += placed;
    }

    // A transfer read straight into the record leaves its back band and status bytes after
    // the lines placed, and a short one its partial line: cleared, as the rest is.
    if (offset < capacity) std::memset(data + offset, 0, std::min(capacity - offset, g.transfer));

    // Rounds up to whole bands: 33 lines asked for become 64, and 32 stay 32.
    const uint32_t rounded = (scan.line_number + kBandLines - 1) / kBandLines * kBandLines;
    const uint32_t lines = std::min(offset / g.line, rounded);
    record.width = static_cast<int32_t>(kLinePixels);
    record.bits = shared::BitsOfFormat(static_cast<int>(scan.pixel_format));
    // A negative height counts as 0, so the cast cannot turn it into a huge limit.
    const auto given = static_cast<uint32_t>(std::max(record.height, 0));
    record.height = static_cast<int32_t>(std::min(lines, given));
    if (cut) *cut = stream.cut();
    return result;
}

}  // namespace tolmarix::lv800
