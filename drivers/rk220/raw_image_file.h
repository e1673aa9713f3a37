// The RK220 family's raw image files: a scan's lines written to a file as they came, without a
// header, the front's lines and then the back's.
#pragma once

#include <cstdint>
#include <memory>

#include "drivers/shared/pipe_block_source.h"

namespace tolmarix::rk220 {

// The working storage of a raw image file: the block and each side's kept lines.
struct RawImageRead {
    uint32_t line_bytes = 0;
    int32_t lines = 0;
    int sides = 1;
    std::unique_ptr<uint8_t[]> block;
    std::unique_ptr<uint8_t[]> side[2];
};

// Sizes and allocates (zeroed) the storage for `lines` lines of `line_bytes` per side; false
// when it cannot be had.
bool PrepareRawImage(RawImageRead& raw, uint32_t line_bytes, int32_t lines, int sides);

// Reads the started scan's stream: each block as its status bytes and the front's 32 lines of
// `line_bytes`, two-sided followed by a transfer of the back's 32 lines, until a block whose
// status byte 0 is 1 or 2 or a failed read; at most the lines rounded up to whole blocks are
// kept, and at most 255 blocks more are read. Then writes `lines` lines of each side to `path`
// (lines that did not arrive are zero): 0; 4 when the file cannot be created or written (the
// stream is read to its end first), or when the first read failed: the device sent nothing of
// the image, and no file is written.
int ReadRawImageFile(RawImageRead& raw, const char* path, shared::PipeRead read = shared::ReadWholeBlock);

// Both in one: 4 also when the storage cannot be had (nothing is read then).
int WriteRawImageFile(const char* path, uint32_t line_bytes, int32_t lines, int sides,
                      shared::PipeRead read = shared::ReadWholeBlock);

}  // namespace tolmarix::rk220
