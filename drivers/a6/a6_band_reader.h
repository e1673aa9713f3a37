// The A6's band reader: the PTW5 family's band stream into the records, with the A6's transfer
// handling by firmware word, and its whole-image reader for a scanner opened without a version.
//
// Two modes, by firmware word. Draining (0xD001, 0xD102, 0xD103): whole transfers until the
// expected lines are in or a transfer ends the image (it is placed and counted), then up to 255
// further transfers read and dropped. Counting (every other word): transfers in pieces; the
// transfer that ends the image is neither placed nor counted, nothing is drained, and the last
// band counted is dropped. Lines are kept in an image buffer and converted at the end: the
// front rows with the pixels of each byte reversed, then, two-sided, the back rows mirrored (at
// 1 bit their bytes reversed only), all in the front record's data.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/ptw5/ptw5_band_reader.h"
#include "drivers/ptw5/ptw5_state.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

// Transfer and image buffers of a band read, taken before the scan starts so that a scan the
// host cannot take in is never begun.
struct BandBuffers {
    ptw5::BandGeometry geometry;
    int sides = 1;
    int32_t expected = 0;  // lines per side: the line number in whole transfers
    uint32_t transfer_bytes = 0;
    std::unique_ptr<uint8_t[]> transfer;
    std::unique_ptr<uint8_t[]> image;  // `expected` lines of each side

    // Sets the state's scan width to 864 and sizes the buffers by its line number and pixel code.
    bool allocate(ptw5::Ptw5State& s, bool two_sided);
};

// Whether a word's transfers are drained.
bool DrainsTransfers(uint16_t firmware_word);

// The stream into the records (`back` may be null): each record gets width 864, the depth and
// height min(its height on entry, lines received); front rows, then back rows, in the front
// record's data. 0, or 4 when the scan expected lines and not one transfer arrived.
int A6_ReadScanBlocks(ptw5::Ptw5State& s, BandBuffers& buffers, ScanImage& front,
                      ScanImage* back);

// The image as bare rows, `lines` (the device's reply) of each side in one read; at most as
// many rows as the record's height on entry and the line number are placed. 0, or 4 when the
// read failed or came short (the record unchanged).
int A6_ReadWholeImage(const ptw5::Ptw5State& s, ScanImage& record, uint32_t lines,
                      bool two_sided);

}  // namespace tolmarix::a6
