/*
 * Reads the band transfers of a started scan into one continuous image and copies the wanted lines
 * into the caller's record. AllocateBandStorage and the reader must be given the same scan, since
 * both take their sizes from GeometryOf and RoundedLines. The first transfer goes to a buffer of
 * its own; later ones land in the image itself, and the two bytes each one overwrites are carried
 * along in `saved`. Reading into the image ends at a short or last transfer, a timeout or the
 * rounded line count, and the record's height is settled after that.
 */
#include "drivers/lv800n/lv800n_band_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "device/usb_link.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::lv800n {
namespace {

using lv800::BandGeometry;
using lv800::BandReadResult;

// Rounds up to whole bands: 33 lines give 64, 32 stay 32 and 0 stays 0. The sum is taken in 64
// bits so that a line number near the 32-bit limit does not wrap.
uint64_t RoundedLines(uint32_t line_number) {
    return (static_cast<uint64_t>(line_number) + lv800::kBandLines - 1) / lv800::kBandLines *
           lv800::kBandLines;
}

// The last two bytes of a transfer's front band.
std::array<uint8_t, 2> FrontTail(const uint8_t* transfer, const BandGeometry& g) {
    const uint8_t* end = transfer + g.band_at + g.band;
    return {end[-2], end[-1]};
}

}  // namespace

lv800::BandScan BandScanOf(uint32_t pixel_format, uint32_t line_number, bool both_sides) {
    return {pixel_format, line_number, both_sides, lv800::StatusPlace::BeforeBands};
}

std::optional<BandStorage> AllocateBandStorage(const lv800::BandScan& scan) {
    const BandGeometry g = lv800::GeometryOf(scan);
    const uint64_t bands = RoundedLines(scan.line_number) / lv800::kBandLines;
    // Twice the front's size, because in a two-sided scan a transfer read into the image also
    // drops its back band behind the front one. For 100 lines this is 4 bands, so 8 band sizes.
    const uint64_t bytes = 2 * bands * g.band;
    if (bytes > SIZE_MAX) return std::nullopt;
    BandStorage storage;
    storage.image_bytes = static_cast<size_t>(bytes);
    storage.band = shared::AllocateWorkingStorage(g.transfer);
    storage.image = shared::AllocateWorkingStorage(storage.image_bytes);
    if (!storage.band || !storage.image) return std::nullopt;
    return storage;
}

int ReadWholeTransfer(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadChunked(buffer, length, length, moved);
}

BandReadResult LV800N_ReadScanBands(ScanImage& record, const lv800::BandScan& scan,
                                    bool calibration, BandStorage& storage,
                                    shared::PipeRead read, bool* cut) {
    const BandGeometry g = lv800::GeometryOf(scan);
    const uint64_t rounded = RoundedLines(scan.line_number);
    uint8_t* const band = storage.band.get();
    uint8_t* const image = storage.image.get();
    lv800::BandStream stream(read, g);

    // The first transfer: its band only in calibration mode; the tail of it is put back below.
    std::memset(band, 0, g.transfer);
    lv800::BandTransfer t = stream.next(band);
    // The status bytes are looked at only when the transfer arrived in full.
    bool ended = !t.full || lv800::EndsImage(band, g);
    std::array<uint8_t, 2> saved = FrontTail(band, g);
    uint64_t lines = t.band_bytes / g.line;
    if (rounded > 0) {
        if (calibration) std::memcpy(image, band + g.band_at, g.band);
        else std::memset(image, 0, g.band);
    }

    // The rest straight into the image: each transfer's status bytes over the band before's
    // last two bytes, which go back.
    BandReadResult result = BandReadResult::Complete;
    // Starting two bytes early puts the status bytes on the end of the band before and the new
    // pixels exactly at the next band's start.
    size_t at = g.band - lv800::kBandStatusBytes;
    while (!ended && lines < rounded) {
        if (stream.late()) {
            result = BandReadResult::TimedOut;
            break;
        }
        uint8_t* into = image + at;
        t = stream.next(into);
        ended = !t.full || lv800::EndsImage(into, g);
        // Taken now, because the next transfer's status bytes will overwrite these two.
        const std::array<uint8_t, 2> tail = FrontTail(into, g);
        into[0] = saved[0];
        into[1] = saved[1];
        saved = tail;
        at += g.band;
        lines += t.band_bytes / g.line;
    }
    if (!ended && result == BandReadResult::Complete) {
        uint32_t placed = 0;
        result = lv800::DrainBands(stream, g, band, image, 0, placed);
    }
    lines = std::min(lines, rounded);

    record.width = static_cast<int32_t>(lv800::kLinePixels);
    record.bits = shared::BitsOfFormat(static_cast<int>(scan.pixel_format));
    uint64_t copied = static_cast<uint64_t>(std::max(record.height, 0));
    // With a height of 100, 128 lines counted leave it at 100, while 50 counted make it 49. No
    // lines at all give height 0 and no copy.
    if (lines <= copied) {
        copied = lines > 0 ? lines - 1 : 0;
        record.height = static_cast<int32_t>(copied);
    }
    if (copied > 0) std::memcpy(record.data, image, static_cast<size_t>(copied * g.line));
    if (cut) *cut = stream.cut();
    return result;
}

}  // namespace tolmarix::lv800n
