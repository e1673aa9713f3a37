/*
 * Stands in for a USB scanner by answering the library's platform calls from one global device
 * state. A target opens the link first, then hands over its bytes with FeedDevice. From there
 * control requests to the host and bulk reads each cut the next transfer off the front of that
 * input, while writes and other requests succeed without touching it. Sleeps and transfer delays
 * only add to a counter that the tick callback returns, so long timeouts pass without real
 * waiting.
 */
#include "support/fuzzed_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/connection_state.h"
#include "device/usb_link.h"
#include "tolmarix_platform.h"

namespace tolmarix::fuzzing {
namespace {

// The vendor and product numbers here match the descriptor below, which gives them low byte first:
// 0x3C, 0x5A is 5a3c and 0x02, 0x03 is 0302.
constexpr char kPath[] = "\\\\?\\usb#vid_5a3c&pid_0302#fuzzed#{6bdd1fc6-810f-11d0-bec7-08002be2092f}";
constexpr uint32_t kDelayMs[] = {0, 40, 1500, 20000};

struct Device {
    std::span<const uint8_t> input;
    uint32_t now_ms = 0;
    uint32_t taken = 0;
    int handle = 0;  // the address of this is every handle

    // Needs a non-empty input, since front() on an empty span is undefined; callers test for that
    // first.
    uint8_t next() {
        const uint8_t b = input.front();
        input = input.subspan(1);
        return b;
    }

    // Fills `length` bytes at `data` with the next transfer; its bytes moved and its success.
    int transfer(const char* what, void* data, uint32_t length, uint32_t* moved) {
        static const bool trace = std::getenv("TOLMARIX_FUZZ_TRACE") != nullptr;
        if (trace) std::fprintf(stderr, "transfer %u: %s of %u bytes, %zu input bytes left\n",
                                taken, what, length, input.size());
        *moved = 0;
        // An exhausted input fails without advancing the clock or the count, so a loop that waits
        // for a timeout moves on only through its own sleeps.
        if (input.empty()) return 0;
        ++taken;
        const uint8_t header = next();
        now_ms += kDelayMs[(header >> 2) & 3];
        const size_t n = std::min<size_t>(input.empty() ? 0 : next(), input.size());
        const std::span<const uint8_t> pattern = input.first(n);
        input = input.subspan(n);
        const int outcome = header & 3;
        uint32_t arrived = length;
        if (outcome == 1 || outcome == 2) {
            const uint8_t part = input.empty() ? 0 : next();
            // The product is taken in 64 bits so a large length cannot overflow. As part is at
            // most 255, a non-empty transfer stays short of its full length.
            arrived = static_cast<uint32_t>(uint64_t{length} * part / 256);
        }
        // A null buffer still uses up its header, pattern and part, which keeps later transfers in
        // step, but reports nothing moved.
        auto* out = static_cast<uint8_t*>(data);
        if (out != nullptr && arrived > 0) {
            if (n == 0) {
                std::memset(out, 0, arrived);
            } else {
                // Aligned at the end: byte length - 1 is the pattern's last.
                const size_t shift = (header & 0x10) != 0 ? (n - length % n) % n : 0;
                // The shift comes from the requested length, not from what arrived. With length 8
                // and pattern A B C it is 1, giving B C A B C A B C; if only 4 bytes arrive they
                // are B C A B, and the aligned end is cut off.
                const size_t first = std::min<size_t>(n, arrived);
                for (size_t i = 0; i < first; ++i) out[i] = pattern[(i + shift) % n];
                for (size_t have = first; have < arrived;) {  // doubling keeps the period
                    const size_t copied = std::min<size_t>(have, arrived - have);
                    std::memcpy(out + have, out, copied);
                    have += copied;
                }
            }
        }
        *moved = out != nullptr ? arrived : 0;
        // A failed transfer has still written its partial bytes and set their count.
        return outcome == 2 ? 0 : 1;
    }
};

// Global because the platform callbacks are captureless lambdas and reach the device by name.
Device g_device;

tolmarix_platform Platform() {
    tolmarix_platform p{};
    p.device_path = [](void*, uint32_t index, char* path, size_t size) {
        if (index > 0 || size < sizeof kPath) return 0;
        std::memcpy(path, kPath, sizeof kPath);
        return 1;
    };
    p.open = [](void*, const char*, int) -> void* { return &g_device.handle; };
    p.close = [](void*, void*) {};
    p.device_descriptor = [](void*, void*, uint8_t* d) {
        const uint8_t descriptor[8] = {0x3C, 0x5A, 0x02, 0x03, 0x00, 0x01, 0x09, 0x04};
        std::memcpy(d, descriptor, sizeof descriptor);
        return 1;
    };
    p.pipe_configuration = [](void*, void*, uint8_t* c) {
        std::memset(c, 0, 68);
        c[0] = 2;  // two bulk pipes: in 0x82, out 0x02
        c[4] = 0x40, c[6] = 0x82, c[8] = 2;
        c[12] = 0x40, c[14] = 0x02, c[16] = 2;
        return 1;
    };
    p.control = [](void*, void*, uint8_t type, uint8_t request, uint16_t, uint16_t, void* data,
                   uint16_t length, uint32_t* moved) {
        if (type != 0xC0) {
            *moved = length;
            return 1;
        }
        char what[24];
        std::snprintf(what, sizeof what, "IN 0x%02X", request);
        return g_device.transfer(what, data, length, moved);
    };
    p.read = [](void*, void*, void* data, uint32_t length, uint32_t* moved) {
        return g_device.transfer("bulk read", data, length, moved);
    };
    p.write = [](void*, void*, const void*, uint32_t length, uint32_t* moved) {
        *moved = length;
        return 1;
    };
    p.marker_create = [](void*, const char*, void** marker) {
        *marker = &g_device.handle;
        return TOLMARIX_MARKER_CREATED;
    };
    p.marker_close = [](void*, void*) {};
    p.sleep_ms = [](void*, uint32_t ms) { g_device.now_ms += ms; };
    p.tick_ms = [](void*) { return g_device.now_ms; };
    return p;
}

}  // namespace

bool InstallFuzzedDevice() {
    const tolmarix_platform table = Platform();
    return tolmarix_set_platform(&table) == 1;
}

bool OpenFuzzedDevice() {
    // The result is kept for the whole process, so a failed open is not tried again.
    static const bool open = InstallFuzzedDevice() && Usb_Open() == 1;
    return open;
}

bool OpenFuzzedScanner() {
    // Set again on every call, because the link stays open between inputs while a run may change
    // these flags.
    g_scannerOn = 1;
    g_motorRunning = 0;
    return OpenFuzzedDevice();
}

void FeedDevice(std::span<const uint8_t> transfers) {
    // Only the view is stored, so the bytes must outlive the calls that read them.
    g_device.input = transfers;
    g_device.now_ms = 0;
    g_device.taken = 0;
}

uint32_t TransfersTaken() { return g_device.taken; }

}  // namespace tolmarix::fuzzing
