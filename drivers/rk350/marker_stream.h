// The image stream of the RK350 family's scans: rows of 8-bit pixels in bulk-in transfers of
// exactly 65024 bytes, the transfer that carries the image's end closing with the end marker.
//
// The reader gathers it into a receive buffer of its own: full transfers straight into the
// buffer while a whole one fits (and fewer than line count × 65024 bytes are in), then one
// transfer into a chunk buffer, of which only as much as still fits is kept, and only when it
// carries the marker. The marker's bytes are zeroed and stay part of the data.
//
// Outside input is bounded: the receive buffer's size bounds what is kept; a stream whose end
// the buffer did not reach is read on and dropped up to the longest image a scan can send, and
// all of it must arrive within the platform clock's limit.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/shared/pipe_block_source.h"

namespace tolmarix::rk350 {

inline constexpr uint32_t kChunkBytes = 65024;
// The whole stream of one scan, from its first read.
inline constexpr uint32_t kStreamTimeoutMs = 60000;
// The most transfers a stream that did not end within the receive buffer is read on for: the
// longest image (10000 rows of 2592 pixels) and its marker.
inline constexpr uint32_t kMaxDrainChunks = (10000u * 2592u + kChunkBytes - 1) / kChunkBytes + 1;

enum class EndMarker {
    Full,   // B9 5D AA 55 in the last four places of a transfer
    Short,  // AA 55 in the last two places
};

// The marker of a firmware version word: AA 55 alone on 0xF101.
EndMarker EndMarkerOf(uint16_t version_word);

// True when the transfer ends with the marker, whose bytes are then zeroed.
bool TakeEndMarker(std::span<uint8_t, kChunkBytes> chunk, EndMarker marker);

struct Gathered {
    bool ok = false;      // false: a read failed, or the stream did not end in time or at all
    uint64_t stored = 0;  // bytes of the receive buffer that count as image data
};

// Reads the stream of a started scan with `read` into `receive`; `chunk` is the reader's. A
// stream the buffer did not end is dropped for at most `drain_chunks` transfers (the colour
// model's longest image, three rows a line, is longer than this family's).
Gathered GatherMarkerStream(std::span<uint8_t> receive, std::span<uint8_t, kChunkBytes> chunk,
                            uint64_t line_count, EndMarker marker, shared::PipeRead read,
                            uint64_t drain_chunks = kMaxDrainChunks);

}  // namespace tolmarix::rk350
