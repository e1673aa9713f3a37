#include "drivers/rk220k/marker_stream.h"

#include <algorithm>
#include <cstring>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220/working_storage.h"

namespace tolmarix::rk220k {
namespace {

// Clears the marker when the chunk ends with it.
bool TakeMarker(uint8_t* chunk, std::span<const uint8_t> marker) {
    uint8_t* tail = chunk + kChunkBytes - marker.size();
    if (!std::equal(marker.begin(), marker.end(), tail)) return false;
    std::memset(tail, 0, marker.size());
    return true;
}

// The time since the last chunk, on the platform clock.
class StallWatch {
public:
    explicit StallWatch(uint32_t limit_ms) : limit_ms_(limit_ms), last_(PlatformTickMs()) {}
    bool stalled() {
        const uint32_t now = PlatformTickMs();
        const bool late = now - last_ > limit_ms_;
        last_ = now;
        return late;
    }

private:
    uint32_t limit_ms_;
    uint32_t last_;
};

}  // namespace

int ReadChunkFromPipe(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadSingle(buffer, length, moved);
}

uint64_t LongestScanChunks(uint64_t row_bytes) {
    const uint64_t bytes = kLongestScanLines * kMostRowsPerLine * row_bytes;
    return (bytes + kChunkBytes - 1) / kChunkBytes + 1;
}

std::optional<uint64_t> ReadMarkerStream(const MarkerStreamRead& request, uint8_t* buffer) {
    StallWatch watch(request.stall_ms);
    uint64_t placed = 0;
    uint64_t remaining = request.capacity;
    uint64_t chunks = 0;
    uint32_t moved = 0;

    // Full chunks straight into their place. The marker is looked for before the read's answer:
    // a chunk that ends with it ends the image even when the read reported failure.
    while (remaining >= kChunkBytes && placed / kChunkBytes < request.chunk_bound) {
        uint8_t* chunk = buffer + placed;
        const int ok = request.read(chunk, kChunkBytes, &moved);
        ++chunks;
        placed += kChunkBytes;
        if (TakeMarker(chunk, request.marker)) return placed;
        if (ok != 1 || watch.stalled()) return std::nullopt;
        remaining -= kChunkBytes;
    }

    // The last chunk through a chunk of its own, then whatever the device sends beyond the
    // capacity, dropped, up to the chunk that ends the image.
    const auto last = rk220::AllocateWorkingStorage(kChunkBytes);
    if (!last) return std::nullopt;
    for (bool first = true;; first = false) {
        if (!first && chunks >= request.chunk_limit) return std::nullopt;
        std::memset(last.get(), 0, kChunkBytes);
        const int ok = request.read(last.get(), kChunkBytes, &moved);
        ++chunks;
        if (ok != 1 || watch.stalled()) return std::nullopt;
        if (TakeMarker(last.get(), request.marker)) {
            if (first) {
                const auto kept = static_cast<size_t>(std::min<uint64_t>(remaining, kChunkBytes));
                std::memcpy(buffer + placed, last.get(), kept);
                placed += kept;
            }
            return placed;
        }
    }
}

}  // namespace tolmarix::rk220k
