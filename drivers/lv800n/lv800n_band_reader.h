// The LV800N's band reader: the image stream of a started scan, built in a buffer of the
// reader's own and then copied into a ScanImage.
//
// Each transfer carries its two status bytes first, then one band of 32 lines of 864 pixels
// (front then back band in a two-sided scan); a first status byte of 1 or 2 marks the last
// transfer. After the first transfer each one is read straight into the image buffer, its
// status bytes landing on the last two bytes of the band before, which are put back. Outside
// calibration mode the first band stays blank but for its last two bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "drivers/lv800/lv800_band_reader.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {

// The reader's buffers: one transfer, and the image of up to the line number rounded up to
// 32 lines of both sides.
struct BandStorage {
    std::unique_ptr<uint8_t[]> band;
    std::unique_ptr<uint8_t[]> image;
    size_t image_bytes = 0;
};

// The scan a band reader reads: the LV800 family's with the status bytes first.
lv800::BandScan BandScanOf(uint32_t pixel_format, uint32_t line_number, bool both_sides);

// The buffers for the scan, or nothing when they cannot be had.
std::optional<BandStorage> AllocateBandStorage(const lv800::BandScan& scan);

// Reads the stream and sets the record's width (864) and bits (8, 4 or 1; 8 for a code other
// than 1 and 2). The lines counted are those of every transfer that arrived whole and the whole
// lines of one that fell short, at most the line number rounded up to 32. When they are not
// more than the record's height, the height becomes one less and that many lines are copied;
// otherwise the record receives as many lines as its height and keeps it. The record's data
// must hold its height × 864 × bits / 8 bytes; nothing beyond them is written. `cut`, when
// given, says whether a transfer read failed or fell short.
lv800::BandReadResult LV800N_ReadScanBands(ScanImage& record, const lv800::BandScan& scan,
                                           bool calibration, BandStorage& storage,
                                           shared::PipeRead read, bool* cut = nullptr);

// Each transfer with one bulk read of its whole length.
int ReadWholeTransfer(void* buffer, uint32_t length, uint32_t* moved);

}  // namespace tolmarix::lv800n
