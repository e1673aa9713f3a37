// Feeds what a platform reports at open (interface paths, descriptor, pipe configuration) and
// a control reply through the link.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/usb_link.h"
#include "tolmarix_platform.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end of the input each read gives 0, so a short input still answers every callback:
    // a path query then returns 0 and an open succeeds.
    uint8_t byte() { return at < size ? data[at++] : 0; }
};

// Global because the platform callbacks are captureless lambdas. They share one cursor, so a
// byte's meaning depends on the order in which the link makes its calls.
Input g_input{nullptr, 0};
int g_handle;

tolmarix_platform FuzzPlatform() {
    tolmarix_platform p{};
    p.device_path = [](void*, uint32_t, char* path, size_t size) {
        const uint8_t kind = g_input.byte() % 4;
        if (kind == 0) return 0;
        if (kind == 1) return -1;
        size_t n = std::min<size_t>(g_input.byte(), size - 1);
        // At least 8 characters, so the prefix copied in below ends before the terminator at
        // path[n].
        if (kind == 3) n = std::max<size_t>(n, 8);
        // Setting the low bit keeps a zero byte from ending the string early: 0x00 becomes 0x01.
        for (size_t i = 0; i < n; ++i) path[i] = static_cast<char>(g_input.byte() | 1);
        path[n] = '\0';
        if (kind == 3) std::memcpy(path, "vid_5a3c", 8);
        return 1;
    };
    p.open = [](void*, const char*, int) -> void* {
        return g_input.byte() == 0xFF ? nullptr : &g_handle;
    };
    p.close = [](void*, void*) {};
    p.device_descriptor = [](void*, void*, uint8_t* d) {
        for (int i = 0; i < 8; ++i) d[i] = g_input.byte();
        return 1;
    };
    p.pipe_configuration = [](void*, void*, uint8_t* c) {
        for (int i = 0; i < 68; ++i) c[i] = g_input.byte();
        return 1;
    };
    // The claimed count is independent of the length: an input byte of 1 reports 300 bytes for an
    // 8-byte request, while only length bytes are written.
    p.control = [](void*, void*, uint8_t, uint8_t, uint16_t, uint16_t, void* data,
                   uint16_t length, uint32_t* moved) {
        // A platform may claim more than it was asked for; the link must not trust it.
        *moved = static_cast<uint32_t>(g_input.byte()) * 300;
        if (data) std::memset(data, 0x5A, length);
        return 1;
    };
    // For the 4096-byte read below, a byte of 4 claims 4000, a short transfer, and 5 claims 5000,
    // more than was asked.
    p.read = [](void*, void*, void* data, uint32_t length, uint32_t* moved) {
        *moved = static_cast<uint32_t>(g_input.byte()) * 1000;
        std::memset(data, 0x33, length);
        return 1;
    };
    p.write = [](void*, void*, const void*, uint32_t length, uint32_t* moved) {
        *moved = length;
        return 1;
    };
    p.marker_create = [](void*, const char*, void** m) {
        *m = nullptr;
        return static_cast<int>(g_input.byte() % 3);
    };
    p.marker_close = [](void*, void*) {};
    p.sleep_ms = [](void*, uint32_t) {};
    p.tick_ms = [](void*) { return 0u; };
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built and installed on the first input only; static storage keeps the table alive for later
    // runs.
    static const tolmarix_platform table = FuzzPlatform();
    static const bool installed = tolmarix_set_platform(&table) == 1;
    if (!installed) return 0;
    // Also puts the cursor back to 0, and must precede the open, whose callbacks draw from it.
    g_input = {data, size};
    if (tolmarix::Usb_Open() == 1) {
        uint8_t reply[8];
        tolmarix::Usb_VendorRequestIn(0x51, 0, 0, sizeof reply, reply);
        std::vector<uint8_t> block(4096);
        tolmarix::Usb_BulkReadSingle(block.data(), static_cast<uint32_t>(block.size()));
        tolmarix::Usb_Close();
    }
    return 0;
}
