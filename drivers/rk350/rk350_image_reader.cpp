#include "drivers/rk350/rk350_image_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set1.h"
#include "device/usb_link.h"
#include "drivers/rk350/content_crop.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/row_operations.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk350 {
namespace {

constexpr int32_t kRowsPerBlock = 32;

int64_t RoundUpToBlock(int64_t lines) {
    return std::max<int64_t>(0, (lines + kRowsPerBlock - 1) / kRowsPerBlock * kRowsPerBlock);
}

// Rows of `box` from the receive buffer (rows of `w` bytes) into the record at its stride. The
// receive buffer may be the record's own: each output byte lies at or before the bytes it is
// made from, and every row is packed from its start on.
void DeliverRows(const MarkerRead& read, const uint8_t* receive, const ContentBox& box,
                 ScanImage& record) {
    const uint32_t w = read.row_width;
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    const auto stride = static_cast<size_t>(ScanImageStride(width, read.bits));
    const auto pixels = static_cast<size_t>(width);
    for (int32_t i = 0; i < height; ++i) {
        const uint8_t* in = receive + static_cast<size_t>(box.top + i) * w + box.left;
        uint8_t* out = record.data + static_cast<size_t>(i) * stride;
        const std::span<const uint8_t> row(in, pixels);
        const std::span<uint8_t> to(out, stride);
        if (read.bits == 4) {
            shared::PackNibbles(row, to, shared::PackOrder::HighFirst);
        } else if (read.bits == 1) {
            shared::PackBits(row, to, read.threshold, shared::PackOrder::HighFirst);
        } else {
            std::memmove(out, in, pixels);
            std::memset(out + pixels, 0, stride - pixels);
        }
    }
    record.width = width;
    record.height = height;
    record.bits = read.bits;
}

}  // namespace

uint32_t RowWidthAt(int dpi, int32_t width) {
    switch (dpi) {
        case 100: return 864;
        case 200: return 1728;
        case 300: return 2592;
        default: return static_cast<uint32_t>(std::max<int32_t>(width, 0));
    }
}

bool PrepareMarkerRead(MarkerRead& read, int32_t width, int32_t height, int32_t line_count,
                       int pixel_code, const Variant& v, const Rk350State& s) {
    read.row_width = RowWidthAt(g_imageDpi, width);
    read.line_count = line_count;
    read.bits = shared::BitsOfFormat(pixel_code);
    read.threshold = s.adc_config.threshold0;
    read.crop = s.crop_option != 0;
    read.marker = EndMarkerOf(s.version_word);
    read.read = v.read_chunk;
    read.entry_height = height;
    // Beyond the rows a scan can deliver and one transfer more, a larger buffer would only
    // change which transfer is dropped; a record's claimed size is not trusted further.
    const int64_t claimed =
        width > 0 && height > 0 ? static_cast<int64_t>(width) * height : int64_t{0};
    const int64_t useful =
        static_cast<int64_t>(read.row_width) * RoundUpToBlock(line_count) + kChunkBytes;
    read.capacity = static_cast<size_t>(std::min(claimed, useful));
    // Packing in place needs every packed row to fit within the received row it comes from,
    // as at the resolutions' widths; a wider one would overwrite rows not yet packed.
    read.in_record = v.receive_in_record &&
                     static_cast<uint32_t>(ScanImageStride(read.row_width, read.bits)) <=
                         read.row_width;
    read.fill = static_cast<size_t>(claimed);
    if (!read.in_record) read.receive = shared::AllocateWorkingStorage(read.capacity);
    read.chunk = shared::AllocateWorkingStorage(kChunkBytes);
    return (read.in_record || read.receive) && read.chunk;
}

int ReadPreparedImage(MarkerRead& read, ScanImage& record) {
    uint8_t* receive = read.in_record ? record.data : read.receive.get();
    if (receive == nullptr) return 0;
    if (read.in_record) std::memset(receive, 0, read.fill);
    const Gathered g =
        GatherMarkerStream({receive, read.capacity},
                           std::span<uint8_t, kChunkBytes>(read.chunk.get(), kChunkBytes),
                           static_cast<uint64_t>(std::max(read.line_count, 0)), read.marker,
                           read.read);
    if (!g.ok) return 0;
    int64_t rows = read.row_width == 0 ? 0 : static_cast<int64_t>(g.stored / read.row_width);
    // Never more rows than the record's claimed size holds at the delivered stride.
    const auto stride = static_cast<int64_t>(ScanImageStride(read.row_width, read.bits));
    rows = std::min({rows, RoundUpToBlock(read.line_count),
                     static_cast<int64_t>(std::max(read.entry_height, 0)),
                     stride == 0 ? 0 : static_cast<int64_t>(read.capacity) / stride});
    ContentBox box{0, static_cast<int32_t>(rows), 0, static_cast<int32_t>(read.row_width)};
    if (read.crop) {
        // No content found: the image goes out uncropped.
        if (const auto content = FindContent(receive, read.row_width,
                                             static_cast<int32_t>(read.row_width), box.bottom))
            box = *content;
    }
    DeliverRows(read, receive, box, record);
    return 1;
}

// The row width comes from the resolution and the capacity from the record, not from `width`.
int RK350_ReadImageData(ScanImage* record, int32_t /*width*/, int32_t line_count, int pixel_code,
                        int /*side*/, const Variant& v, Rk350State& s) {
    if (record == nullptr || record->data == nullptr) return 0;
    MarkerRead read;
    if (!PrepareMarkerRead(read, record->width, record->height, line_count, pixel_code, v, s))
        return 0;
    return ReadPreparedImage(read, *record);
}

bool PrepareRawFileRead(RawFileRead& raw, int32_t width, int32_t line_count, int pixel_code,
                        const Variant& v, const Rk350State& s) {
    const size_t bytes =
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(line_count, 0));
    raw.data = shared::AllocateWorkingStorage(bytes);
    raw.image = {width, line_count, 0, raw.data.get()};
    return raw.data && PrepareMarkerRead(raw.read, width, line_count, line_count, pixel_code, v, s);
}

int ReadRawFile(RawFileRead& raw, const char* path) {
    if (ReadPreparedImage(raw.read, raw.image) != 1) return TOLMARIX_DEVICE_ERROR;
    if (path == nullptr || path[0] == '\0') return TOLMARIX_DEVICE_ERROR;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return TOLMARIX_DEVICE_ERROR;
    const ScanImage& image = raw.image;
    const auto size = static_cast<size_t>(ScanImageStride(image.width, image.bits)) *
                      static_cast<size_t>(image.height);
    bool ok = size == 0 || std::fwrite(image.data, 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path);
    return ok ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK350_ReadBlocksToFile(const char* path, int32_t width, int32_t line_count, int pixel_code,
                           int /*two_sides*/, const Variant& v, Rk350State& s) {
    RawFileRead raw;
    if (!PrepareRawFileRead(raw, width, line_count, pixel_code, v, s))
        return TOLMARIX_DEVICE_ERROR;
    return ReadRawFile(raw, path);
}

int RK350_ReadRawBlock(std::span<uint8_t, kRawBlockBytes> buffer, uint32_t* first,
                       uint32_t* second, const Variant& v) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (Cmd1_ReadBufferInfo(*first, *second) != 1) return TOLMARIX_DEVICE_ERROR;
    if (v.read_chunk(buffer.data(), kRawBlockBytes, nullptr) != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
