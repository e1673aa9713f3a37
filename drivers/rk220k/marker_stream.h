// The marker stream: a scan's image as bulk-in chunks of exactly 65024 bytes, the last of which
// ends with the end marker. Chunks go straight into the reader's buffer up to its capacity; a
// scan longer than that is read on to its marker and the rest dropped, so that nothing of it is
// left in the pipe for the next scan. The stream is bounded: by the chunks the longest scan can
// fill and, on the platform clock, by the time the device may take over one chunk.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tolmarix::rk220k {

inline constexpr uint32_t kChunkBytes = 65024;
inline constexpr std::array<uint8_t, 4> kScanEndMarker{0xB9, 0x5D, 0xAA, 0x55};

// The longest a device may take over one chunk before its stream counts as stopped.
inline constexpr uint32_t kChunkStallMs = 10000;

// The most lines the device is told to scan, and the most rows one line can take.
inline constexpr uint64_t kLongestScanLines = 10000;
inline constexpr uint64_t kMostRowsPerLine = 3;

// One chunk read from the pipe: 1 or 0 as the link answers; bytes not delivered are 0.
using ChunkRead = int (*)(void* buffer, uint32_t length, uint32_t* moved);

// The link's single read without the presence search, which keeps pace with the device.
int ReadChunkFromPipe(void* buffer, uint32_t length, uint32_t* moved);

struct MarkerStreamRead {
    uint64_t capacity = 0;      // bytes kept at most
    uint64_t chunk_bound = 0;   // full chunks placed at most (the reader's lines argument)
    uint64_t chunk_limit = 0;   // chunks read in all before the stream counts as overrun
    std::span<const uint8_t> marker = kScanEndMarker;  // at the end of the last chunk
    ChunkRead read = ReadChunkFromPipe;
    uint32_t stall_ms = kChunkStallMs;
};

// Chunks the longest scan of `row_bytes` bytes a row fills, with the one that carries only the
// marker.
uint64_t LongestScanChunks(uint64_t row_bytes);

// Reads one scan's stream into `buffer` (at least `capacity` bytes; bytes after those placed are
// not written). Full chunks are placed while a whole chunk of capacity is left and fewer than
// the bound are placed; a chunk ending with the marker ends the image, also when its read
// reported failure. Then one chunk more: when it ends with the marker, its first bytes up to the
// capacity left are placed. A chunk that does not end the image with room left is read on, its
// bytes dropped, until one does. The marker's bytes are set to 0 and stay counted.
//
// The bytes placed; nothing when a read failed before the image ended, the stream went on past
// the chunk limit, or a chunk took longer than the stall time.
std::optional<uint64_t> ReadMarkerStream(const MarkerStreamRead& request, uint8_t* buffer);

}  // namespace tolmarix::rk220k
