/*
 * Takes the data of a scan already started and delivers it to a file or to caller memory. The
 * line-based readers derive the stream's layout from the state's firmware byte and the global
 * image resolution, so both must still match the running scan. The whole-image and raw-buffer
 * readers need no layout and instead demand an exact byte count from one pipe read.
 */
#include "drivers/rk220/rk220_raw_readers.h"

#include <algorithm>
#include <cstdio>

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/usb_link.h"
#include "drivers/rk220/raw_image_file.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/shared/block_stream.h"
#include "drivers/shared/pipe_block_source.h"
#include "drivers/shared/row_operations.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220 {
shared::BlockGeometry StreamGeometry(int32_t width, int32_t format, int sides, const Rk220State& s) {
    return shared::GeometryOf(shared::LineKindOf(s.fw_version), g_imageDpi, shared::BitsOfFormat(format), width, sides);
}

int RK220_ReadImageToFile(const char* path, int32_t width, int32_t lines, int32_t format,
                          int32_t twoSided, const Rk220State& s) {
    const shared::BlockGeometry g = StreamGeometry(width, format, twoSided ? 2 : 1, s);
    return WriteRawImageFile(path, g.line_bytes, lines, g.sides);
}

int RK220_ReadWholeImageToFile(const char* path, int32_t width, int32_t lines, int32_t format,
                               int32_t twoSided) {
    // Each side is rounded down to whole bytes before the doubling: 1728 pixels by 1000 lines at 4
    // bits is 864000 bytes, and 1728000 for two sides. Negative sizes count as 0. The 64-bit total
    // lets a size beyond the 32-bit transfer length be refused below instead of being cut short.
    const uint64_t bytes = static_cast<uint64_t>(std::max(width, 0)) * std::max(lines, 0) *
                           shared::BitsOfFormat(format) / 8 * (twoSided ? 2 : 1);
    auto data = bytes <= UINT32_MAX ? shared::AllocateWorkingStorage(bytes) : nullptr;
    if (!data) return TOLMARIX_DEVICE_ERROR;
    uint32_t moved = 0;
    const auto length = static_cast<uint32_t>(bytes);
    if (shared::ReadWholeBlock(data.get(), length, &moved) != 1 || moved != length)
        return TOLMARIX_DEVICE_ERROR;
    // Opened only after the full transfer, so a failed or short read leaves an existing file at
    // that path as it was.
    std::FILE* file = path != nullptr && path[0] != '\0' ? std::fopen(path, "wb") : nullptr;
    if (file == nullptr) return TOLMARIX_DEVICE_ERROR;
    const bool written = length == 0 || std::fwrite(data.get(), 1, length, file) == length;
    // Closing can report a write error that buffering hid from fwrite, so it counts as a failure
    // too and the partial file is removed.
    if (std::fclose(file) != 0 || !written) {
        std::remove(path);
        return TOLMARIX_DEVICE_ERROR;
    }
    return TOLMARIX_OK;
}

int RK220_ReadSelectImageToBuffer(ScanImage* record, int32_t width, int32_t lines,
                                  int32_t format, int32_t twoSided, const Rk220State& s) {
    (void)lines;  // the stream's end and the record's height bound the image
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    const shared::BlockGeometry g = StreamGeometry(width, format, twoSided ? 2 : 1, s);
    const bool packed = g.kind == shared::LineKind::Packed;
    const bool halve = packed && g_imageDpi == 100;
    const int bits = packed ? shared::BitsOfFormat(format) : 8;
    const int32_t skipped = g_imageDpi == 100 ? 32 : 128;
    const int32_t capacity = std::max(record->height, 0);
    const uint32_t row_bytes = halve ? g.line_bytes / 2 : g.line_bytes;
    auto block = shared::AllocateWorkingStorage(g.block_bytes);
    if (!block) return TOLMARIX_DEVICE_ERROR;
    const shared::BlockSource source = shared::PipeBlocks({block.get(), g.block_bytes});

    int32_t read = 0;  // lines of the scan read
    // Ends the loop even if no block marks the image's end: room for the skipped lines and the
    // record's rows, plus kDrainLimit blocks to reach that end.
    const int32_t limit = (capacity + skipped) / shared::kBlockLines + static_cast<int32_t>(shared::kDrainLimit);
    for (int32_t n = 0; n < limit; ++n) {
        const uint8_t* b = source(g.block_bytes);
        if (b == nullptr) break;
        for (int32_t k = 0; k < shared::kBlockLines; ++k, ++read) {
            const int32_t row = read - skipped;
            if (row < 0 || row >= capacity) continue;
            const std::span<const uint8_t> in{b + shared::kBlockStatusBytes + k * g.line_bytes,
                                              g.line_bytes};
            const std::span<uint8_t> out{record->data + static_cast<size_t>(row) * row_bytes,
                                         row_bytes};
            if (halve)
                shared::HalveRow(in, out, bits);
            else
                std::copy(in.begin(), in.end(), out.begin());
        }
        // Tested after the copy, so the lines of the ending block are kept.
        if (b[0] == 1 || b[0] == 2) break;
    }
    // Taken from the stored row, after any halving: 432 bytes at 4 bits are 864 pixels.
    record->width = static_cast<int32_t>(row_bytes * 8 / static_cast<uint32_t>(bits));
    record->bits = bits;
    // At 200 DPI, 800 lines read give 800 - 128 - 64 = 608 rows, while 150 give -42, clamped to 0.
    record->height = std::clamp(read - skipped - 64, 0, capacity);
    return 1;
}

int ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& value0, uint32_t& value1, PipeRead read) {
    if (buffer.size() < kRawBufferBytes) return TOLMARIX_OUT_OF_RANGE;
    const int info = Cmd1_ReadBufferInfo(value0, value1);
    if (info != 1) return TOLMARIX_DEVICE_ERROR;
    uint32_t moved = 0;
    if (read(buffer.data(), kRawBufferBytes, &moved) != 1 || moved != kRawBufferBytes)
        return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK220_ReadRawImage(std::span<uint8_t> buffer, uint32_t* value0, uint32_t* value1) {
    if (const int refused = ScanPreconditions()) return refused;
    return ReadRawBuffer(buffer, *value0, *value1, shared::ReadWholeBlock);
}

int RK220_SetAdcSpeedOld(uint8_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220
