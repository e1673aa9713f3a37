// The LV800 family's band reader: the image stream of a started scan from the bulk-in pipe into
// a ScanImage.
//
// The device sends transfers of 32 lines of 864 pixels at the chosen depth (one band; front and
// back bands in a two-sided scan) followed by two status bytes; a first status byte of 1 or 2
// marks the image's last transfer. The record's width × height on entry is the capacity of its
// data in bytes; bands are placed one after another, straight into the record whenever a whole
// transfer fits there, and only the front band of each transfer is kept.
#pragma once

#include <cstdint>

#include "drivers/shared/pipe_block_source.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

inline constexpr uint32_t kBandLines = 32;
inline constexpr uint32_t kBandStatusBytes = 2;
inline constexpr uint32_t kLinePixels = 864;
// Transfers read and dropped, after the record is full, while waiting for the end status.
inline constexpr uint32_t kBandDrainLimit = 255;
// The stream must end within this allowance plus this much per transfer read, on the
// platform clock.
inline constexpr uint32_t kStreamStartAllowanceMs = 10000;
inline constexpr uint32_t kStreamMsPerTransfer = 1000;

// Where a transfer's two status bytes stand: after its bands (the LV800) or before them.
enum class StatusPlace { AfterBands, BeforeBands };

struct BandScan {
    uint32_t pixel_format = 0;  // 0 = 8 bits, 1 = 4 bits, 2 = 1 bit; any other code 8 bits
    uint32_t line_number = 0;   // lines asked for: the image keeps at most these rounded up to 32
    bool both_sides = false;
    StatusPlace status = StatusPlace::AfterBands;
};

enum class BandReadResult {
    Complete,    // the end status arrived, or a read failed and ended the image there
    Overrun,     // the record was full and the end status did not come within the drain limit
    TimedOut,    // the stream went on past its time on the platform clock
    NoStorage,   // the band buffer could not be had; nothing was read
};

// Bytes of one line and of one band at a pixel format.
uint32_t BandLineBytes(uint32_t pixel_format);

// The sizes of a scan's transfers.
struct BandGeometry {
    uint32_t line = 0;       // bytes per line
    uint32_t band = 0;       // S: one side's 32 lines
    uint32_t transfer = 0;   // T: the bands and the status bytes
    uint32_t band_at = 0;    // where the front band starts in a transfer
    uint32_t status_at = 0;  // where the first status byte stands
};
BandGeometry GeometryOf(const BandScan& scan);

// The first status byte of a transfer is 1 or 2: the image's last transfer.
bool EndsImage(const uint8_t* transfer, const BandGeometry& g);

// One transfer read, and the bytes of its front band that count: all of it after a full read,
// the whole lines that arrived after a read that failed or fell short.
struct BandTransfer {
    bool full = false;
    uint32_t band_bytes = 0;
};

// The transfers of one scan, each read whole with `read`, and the time they may take on the
// platform clock: an allowance for the start and a share for each transfer read.
class BandStream {
public:
    BandStream(shared::PipeRead read, const BandGeometry& g);
    BandTransfer next(uint8_t* into);
    bool late() const;
    // A transfer read failed or delivered less.
    bool cut() const { return cut_; }

private:
    shared::PipeRead read_;
    BandGeometry g_;
    uint32_t start_;
    uint64_t reads_ = 0;
    bool cut_ = false;
};

// Reads transfers into `band` until one ends the image or a read fails; the first one's front
// band gives up to `room` bytes to `place`. Each transfer that neither ends nor fails counts
// toward the drain limit.
BandReadResult DrainBands(BandStream& stream, const BandGeometry& g, uint8_t* band,
                          uint8_t* place, uint32_t room, uint32_t& placed);

// The record's capacity in bytes: width × height, 0 where either is below 1 or the product
// leaves the 32-bit range.
int64_t BandCapacity(const ScanImage& record);

// Reads the stream into the record's data (within its capacity, every byte after the lines
// placed cleared) and sets its
// width (864), bits and height: the lines placed, at most the line number rounded up to 32 and
// at most the height on entry. A read that fails or delivers less ends the image; of its band
// only the whole lines that arrived count. `cut`, when given, says whether a read did that.
BandReadResult LV800_ReadScanBands(ScanImage& record, const BandScan& scan,
                                   shared::PipeRead read, bool* cut = nullptr);

// The bulk-in pipe in 16384-byte pieces.
int ReadBandTransfer(void* buffer, uint32_t length, uint32_t* moved);

}  // namespace tolmarix::lv800
