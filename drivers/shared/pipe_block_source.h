// Blocks of the scan stream from the bulk-in pipe, each with one read into a buffer of the
// reader's.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/shared/block_stream.h"

namespace tolmarix::shared {

// A read of the link: the bulk-in pipe into buffer, answering 1 or 0 and the bytes moved.
using PipeRead = int (*)(void* buffer, uint32_t length, uint32_t* moved);

// The block stream's own read: the whole block with one pipe read.
int ReadWholeBlock(void* buffer, uint32_t length, uint32_t* moved);

// Each block read into `buffer` (as large as a block) with `read`. A read that fails or moves
// fewer bytes than a block gives no block: the stream is out of step from there on.
BlockSource PipeBlocks(std::span<uint8_t> buffer, PipeRead read = ReadWholeBlock);

}  // namespace tolmarix::shared
