#include "drivers/rk350/marker_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "device/platform_table.h"
#include "drivers/rk350/rk350_firmware_groups.h"

namespace tolmarix::rk350 {
namespace {

constexpr std::array<uint8_t, 4> kFullMarker = {0xB9, 0x5D, 0xAA, 0x55};

// The platform clock since the stream's first read; wraps of the tick count are harmless.
class StreamClock {
public:
    StreamClock() : start_(PlatformTickMs()) {}
    bool expired() const { return PlatformTickMs() - start_ > kStreamTimeoutMs; }

private:
    uint32_t start_;
};

}  // namespace

EndMarker EndMarkerOf(uint16_t version_word) {
    return version_word == kShortMarkerWord ? EndMarker::Short : EndMarker::Full;
}

bool TakeEndMarker(std::span<uint8_t, kChunkBytes> chunk, EndMarker marker) {
    const size_t n = marker == EndMarker::Short ? 2 : 4;
    uint8_t* tail = chunk.data() + kChunkBytes - n;
    if (!std::equal(tail, tail + n, kFullMarker.end() - static_cast<std::ptrdiff_t>(n)))
        return false;
    std::memset(tail, 0, n);
    return true;
}

Gathered GatherMarkerStream(std::span<uint8_t> receive, std::span<uint8_t, kChunkBytes> chunk,
                            uint64_t line_count, EndMarker marker, shared::PipeRead read,
                            uint64_t drain_chunks) {
    const StreamClock clock;
    const uint64_t bound = line_count * kChunkBytes;
    uint64_t stored = 0;
    uint64_t room = receive.size();
    uint32_t moved = 0;
    // Full transfers straight into the receive buffer. A read that reports success counts as a
    // whole transfer whatever it brought (the link zeroes what did not arrive).
    while (room >= kChunkBytes && stored < bound) {
        if (clock.expired()) return {};
        uint8_t* at = receive.data() + stored;
        const bool ok = read(at, kChunkBytes, &moved) == 1;
        stored += kChunkBytes;
        if (TakeEndMarker(std::span<uint8_t, kChunkBytes>(at, kChunkBytes), marker))
            return {true, stored};
        if (!ok) return {};
        room -= kChunkBytes;
    }
    // The last transfer that may still hold image bytes.
    if (clock.expired()) return {};
    std::fill(chunk.begin(), chunk.end(), uint8_t{0});
    if (read(chunk.data(), kChunkBytes, &moved) != 1) return {};
    if (TakeEndMarker(chunk, marker)) {
        const auto kept = static_cast<size_t>(std::min<uint64_t>(room, kChunkBytes));
        std::memcpy(receive.data() + stored, chunk.data(), kept);
        return {true, stored + kept};
    }
    // The rest of a stream longer than the buffer would reach the next scan: read and drop it
    // up to its marker. A read that fails means the device sent no more.
    for (uint64_t n = 0; n < drain_chunks; ++n) {
        if (clock.expired()) return {};
        if (read(chunk.data(), kChunkBytes, &moved) != 1) return {true, stored};
        if (TakeEndMarker(chunk, marker)) return {true, stored};
    }
    return {};
}

}  // namespace tolmarix::rk350
