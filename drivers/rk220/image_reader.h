// The RK220 family's block reader: reads the block stream of a started scan and assembles it into
// a ScanImage (one or both sides; 8, 4 or 1 bit per pixel; 200, 158 or 100 DPI). Each driver of
// the family calls it with its own state and a description of what its copy does differently.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "drivers/rk220/row_placement.h"
#include "drivers/shared/block_stream.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// One scan as the reader sees it.
struct ImageReadInputs {
    uint8_t version_byte = 0;  // the firmware's: packed lines below 0xE0, 8-bit lines from 226
    bool b0 = false;           // bit 0 of the firmware version word
    int dpi = 200;             // the image resolution: 200, 158 or 100
    int format_code = 0;       // pixel data size code: 0 = 8 bits, 1 = 4 bits, 2 = 1 bit
    bool two_sided = false;
    int32_t width = 1728;      // pixels per line
    int32_t lines = 9999;      // the line number
    uint8_t threshold[2] = {};  // Adc_threshold0 (front) and Adc_threshold1 (back), 1 bit
    int rotate = 0;            // rotate option: 0 or 180 (packed lines only)
};

// What a driver's copy of the reader does differently from the RK220's.
struct ReaderVariant {
    // Applied to each 8-bit front line before it is packed (null: nothing).
    FrontLineTreatment front_treatment = nullptr;
    void* front_context = nullptr;
    // 1-bit front lines packed leftmost pixel in the high bit, whatever B0 says.
    bool front_bits_high_first_always = false;
};

// The working storage of one read: the block buffer (zeroed) and a line. The record itself
// takes the lines as they arrive. Allocated before the scan is started, so that a scan the host
// cannot take is never begun.
struct ImageReadStorage {
    shared::BlockGeometry geometry;
    int32_t expected_lines = 0;
    std::unique_ptr<uint8_t[]> block, line;

    std::span<uint8_t> block_buffer() { return {block.get(), geometry.block_bytes}; }
};

// Sizes and allocates the storage for a record of `height` rows per side; false when it cannot
// be had.
bool AllocateImageRead(const ImageReadInputs& in, int32_t height, ImageReadStorage& storage);

// The storage for blocks of this geometry and `expected_lines` lines per side.
bool AllocateBlockStorage(const shared::BlockGeometry& geometry, int32_t expected_lines,
                          ImageReadStorage& storage);

// Reads the stream from `source` into the record, every line of each block that belongs to the
// image to its row as the plan places it, then settles the runs and sets the record's width,
// height and bits. With a block limit, reading also stops once that many blocks were read, the
// drain included. The answer says how the stream went.
shared::StreamResult ReadPlanned(const ImagePlan& plan, std::optional<uint32_t> block_limit,
                 ImageReadStorage& storage, const shared::BlockSource& source, ScanImage& record);

// Reads the stream from `source` into the record and sets its width, height and bits. Rows are
// written only among the expected lines of each side, which the record's height on entry bounds
// (the storage was allocated for it); rows after the image may hold lines that were moved. A
// failed read ends the image before its block; the answer says whether one did.
shared::StreamResult ReadImage(const ImageReadInputs& in, const ReaderVariant& variant, ImageReadStorage& storage,
               const shared::BlockSource& source, ScanImage& record);

// One side's image of the read-scan protocol (packed firmware): blocks of one side's 32 lines of
// the chosen depth at full width, written to the record as they came (halved at 100 DPI). With a
// block limit, reading also stops once that many blocks were read, the drain included. The
// storage was allocated for the inputs (one side) and the record's height.
void ReadSideImage(const ImageReadInputs& in, std::optional<uint32_t> block_limit,
                   ImageReadStorage& storage, const shared::BlockSource& source, ScanImage& record);

}  // namespace tolmarix::rk220
