// Arbitrary bytes as the RK350's image stream into a record of arbitrary claimed size: the
// reader delivers at most what the record holds, or fails; it never reads or writes outside its
// buffers, and it ends. The first eight bytes choose the record's width and height, the line
// count, the pixel code, the crop, the resolution and the firmware's marker; the rest are
// transfers, each a length byte and that many bytes, placed at the transfer's end (so that a
// short input can end a transfer with a marker).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "api/connection_state.h"
#include "drivers/rk350/rk350_image_reader.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

int FuzzRead(void* buffer, uint32_t length, uint32_t* moved) {
    if (g_size == 0) return 0;
    const size_t n = std::min<size_t>(g_data[0], g_size - 1);
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, length);
    const size_t kept = std::min<size_t>(n, length);
    std::memcpy(out + length - kept, g_data + 1, kept);
    g_data += 1 + n;
    g_size -= 1 + n;
    if (moved) *moved = length;
    return 1;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const int32_t width = U16(data) % 3000;
    const int32_t height = U16(data + 2) % 200;
    const int32_t lines = data[4] % 240;
    const int pixel_code = data[5] % 4;
    constexpr int kDpi[] = {100, 200, 300, 150};
    tolmarix::g_imageDpi = kDpi[data[6] % 4];
    tolmarix::rk350::Rk350State s;
    s.crop_option = data[7] & 1;
    s.version_word = (data[7] & 2) != 0 ? 0xF101 : 0xF113;
    s.adc_config.threshold0 = data[7];
    tolmarix::rk350::Variant v = tolmarix::rk350::kRk350Variant;
    v.read_chunk = FuzzRead;
    g_data = data + 8;
    g_size = size - 8;

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) + 1);
    ScanImage record{width, height, 0, pixels.data()};
    tolmarix::rk350::MarkerRead read;
    if (tolmarix::rk350::PrepareMarkerRead(read, width, height, lines, pixel_code, v, s) &&
        tolmarix::rk350::ReadPreparedImage(read, record) == 1) {
        const int64_t stride = (static_cast<int64_t>(record.width) * record.bits + 31) / 32 * 4;
        if (stride * record.height > static_cast<int64_t>(width) * height) __builtin_trap();
    }
    return 0;
}
