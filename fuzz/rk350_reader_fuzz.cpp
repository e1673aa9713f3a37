// Arbitrary bytes as the RK350's image stream into a record of arbitrary claimed size: the
// reader delivers at most what the record holds, or fails; it never reads or writes outside its
// buffers, and it ends. The first eight bytes choose the record's width and height, the line
// count, the pixel code, the crop, the resolution and the firmware's marker; the rest are
// transfers, each a length byte and that many bytes, placed at the transfer's end (so that a
// short input can end a transfer with a marker). Each input is read twice, into a receive
// buffer of the reader's and into the record itself, and both must deliver the same image.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk350/rk350_image_reader.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

// As the link, a read zeroes what did not arrive, also when it fails.
int FuzzRead(void* buffer, uint32_t length, uint32_t* moved) {
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, length);
    if (g_size == 0) return 0;
    const size_t n = std::min<size_t>(g_data[0], g_size - 1);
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
    const uint8_t* stream = data + 8;
    const size_t stream_size = size - 8;

    // The reader's own receive buffer and the record's as the receive buffer (packed in place)
    // deliver the same image from the same stream.
    struct Result {
        int answer = 0;
        ScanImage record{};
        std::vector<uint8_t> pixels;
    };
    Result results[2];
    for (int in_record = 0; in_record < 2; ++in_record) {
        Result& r = results[in_record];
        v.receive_in_record = in_record == 1;
        g_data = stream;
        g_size = stream_size;
        r.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) + 1, 0);
        r.record = {width, height, 0, r.pixels.data()};
        tolmarix::rk350::MarkerRead read;
        if (!tolmarix::rk350::PrepareMarkerRead(read, width, height, lines, pixel_code, v, s))
            return 0;
        r.answer = tolmarix::rk350::ReadPreparedImage(read, r.record);
        if (r.answer == 1) {
            const int64_t stride =
                (static_cast<int64_t>(r.record.width) * r.record.bits + 31) / 32 * 4;
            if (stride * r.record.height > static_cast<int64_t>(width) * height) __builtin_trap();
            r.pixels.resize(static_cast<size_t>(stride * r.record.height));
        }
    }
    const Result& a = results[0];
    const Result& b = results[1];
    if (a.answer != b.answer) __builtin_trap();
    if (a.answer == 1 && (a.record.width != b.record.width || a.record.height != b.record.height ||
                          a.record.bits != b.record.bits || a.pixels != b.pixels))
        __builtin_trap();
    return 0;
}
