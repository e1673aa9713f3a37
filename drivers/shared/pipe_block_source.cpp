/*
 * Supplies stream blocks by reading the bulk-in pipe into one reused buffer.
 */
#include "drivers/shared/pipe_block_source.h"

#include "device/usb_link.h"

namespace tolmarix::shared {

int ReadWholeBlock(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadChunked(buffer, length, kPiece16K, moved);
}

BlockSource PipeBlocks(std::span<uint8_t> buffer, PipeRead read) {
    // The lambda holds only a view, so the buffer's memory must outlive the returned source.
    return [buffer, read](uint32_t bytes) -> const uint8_t* {
        if (bytes > buffer.size()) return nullptr;
        uint32_t moved = 0;
        if (read(buffer.data(), bytes, &moved) != 1 || moved != bytes) return nullptr;
        return buffer.data();
    };
}

}  // namespace tolmarix::shared
