/*
 * Gathers a scan's stream in memory block by block and writes it to disk only once the stream has
 * ended. The first step sizes the storage, the second relies on those sizes to place each block
 * and to know when to stop storing, so preparation must have succeeded before reading starts.
 * Blocks past the storage are still read, which empties the device's stream. Storage starts
 * zeroed, so a stream that breaks off later still gives a file of full size.
 */
#include "drivers/rk220/raw_image_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "drivers/shared/block_stream.h"
#include "drivers/shared/working_storage.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {
namespace {

// A short transfer counts as a failure even when the read itself reports success.
bool ReadAll(shared::PipeRead read, uint8_t* buffer, uint32_t length) {
    uint32_t moved = 0;
    return read(buffer, length, &moved) == 1 && moved == length;
}

bool WriteFile(const char* path, const uint8_t* const sides[2], int count, size_t bytes) {
    if (path == nullptr || path[0] == '\0') return false;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool ok = true;
    for (int side = 0; side < count && ok; ++side)
        ok = bytes == 0 || std::fwrite(sides[side], 1, bytes, file) == bytes;
    // The close comes first in the expression so that it runs after a failed write too; buffered
    // data may reach the disk only here, so its result counts.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path);
    return ok;
}

// The lines kept per side: the line number rounded up to whole blocks.
int32_t KeptLines(const RawImageRead& raw) {
    // With 32-line blocks, 40 lines give (40 + 31) / 32 * 32 = 64, while 64 stays 64 and 0 stays
    // 0.
    return (raw.lines + shared::kBlockLines - 1) / shared::kBlockLines * shared::kBlockLines;
}

}  // namespace

bool PrepareRawImage(RawImageRead& raw, uint32_t line_bytes, int32_t lines, int sides) {
    raw.line_bytes = line_bytes;
    raw.lines = std::max<int32_t>(lines, 0);
    raw.sides = sides;
    const int32_t kept = KeptLines(raw);
    const size_t side_storage = static_cast<size_t>(kept) * line_bytes;
    // One side's lines fit here; the back's transfer reuses the space of the front's.
    raw.block = shared::AllocateWorkingStorage(shared::kBlockStatusBytes + shared::kBlockLines * line_bytes);
    for (int s = 0; s < sides; ++s) {
        raw.side[s] = shared::AllocateWorkingStorage(side_storage);
        if (!raw.side[s]) return false;
        std::memset(raw.side[s].get(), 0, side_storage);
    }
    return raw.block != nullptr;
}

int ReadRawImageFile(RawImageRead& raw, const char* path, shared::PipeRead read) {
    const int32_t kept = KeptLines(raw);
    const uint32_t line_bytes = raw.line_bytes;
    const uint32_t side_bytes = shared::kBlockLines * line_bytes;
    const int32_t limit = kept / shared::kBlockLines + static_cast<int32_t>(shared::kDrainLimit);
    int32_t received = 0;  // lines per side
    for (int32_t n = 0; n < limit; ++n) {
        uint8_t* b = raw.block.get();
        if (!ReadAll(read, b, shared::kBlockStatusBytes + side_bytes)) {
            // A stream that failed before its first lines leaves nothing to write.
            if (n == 0) return TOLMARIX_DEVICE_ERROR;
            break;
        }
        // Both counts are multiples of the block size, so a block that starts inside the storage
        // also ends inside it.
        const bool keep = received < kept;
        const size_t at = static_cast<size_t>(received) * line_bytes;
        if (keep) std::memcpy(raw.side[0].get() + at, b + shared::kBlockStatusBytes, side_bytes);
        // The status arrives with the front's transfer, but the loop ends only after the back's
        // lines are taken.
        const bool last = b[0] == 1 || b[0] == 2;
        if (raw.sides == 2) {
            if (!ReadAll(read, b + shared::kBlockStatusBytes, side_bytes)) break;
            if (keep) std::memcpy(raw.side[1].get() + at, b + shared::kBlockStatusBytes, side_bytes);
        }
        received += shared::kBlockLines;
        if (last) break;
    }
    const uint8_t* const data[2] = {raw.side[0].get(), raw.side[1].get()};
    // The padding from rounding up is left out: of 64 kept lines, a 40-line scan writes 40.
    const size_t bytes = static_cast<size_t>(raw.lines) * line_bytes;
    return WriteFile(path, data, raw.sides, bytes) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int WriteRawImageFile(const char* path, uint32_t line_bytes, int32_t lines, int sides,
                      shared::PipeRead read) {
    RawImageRead raw;
    if (!PrepareRawImage(raw, line_bytes, lines, sides)) return TOLMARIX_DEVICE_ERROR;
    return ReadRawImageFile(raw, path, read);
}

}  // namespace tolmarix::rk220
