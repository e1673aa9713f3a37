/*
 * Copies a print buffer from the device through memory into a file, checking arguments and opening
 * the file before the first request.
 */
#include "drivers/shared/print_buffer_file.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "drivers/shared/print_image.h"
#include "tolmarix.h"

namespace tolmarix::shared {

int ReadPrintBufferToFile(const BufferRequests& set, PipeRead read, const char* path, int32_t lines,
                          uint32_t selector, bool load_flash) {
    if (lines < 1 || lines > UINT16_MAX) return TOLMARIX_OUT_OF_RANGE;
    if (path == nullptr || path[0] == '\0') return TOLMARIX_FILE_ERROR;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "wb"), std::fclose);
    if (!file) return TOLMARIX_FILE_ERROR;
    // A line of 192 dots packs into 24 bytes, so the most, 65535 lines, is 1572840 bytes and fits
    // 32 bits.
    const uint32_t n = static_cast<uint32_t>(lines) * PackedLineBytes(192);
    if (load_flash && !LoadFlash(set, kRomPrintImageAddress, selector, n))
        return TOLMARIX_DEVICE_ERROR;
    std::vector<uint8_t> bytes(n);
    if (!set.begin_read(selector, n) || !read(bytes.data(), n, nullptr))
        return TOLMARIX_DEVICE_ERROR;
    if (std::fwrite(bytes.data(), 1, n, file.get()) != n) return TOLMARIX_FILE_ERROR;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::shared
