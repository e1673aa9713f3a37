#include "api/bmp_loader.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "api/scan_image.h"

namespace tolmarix {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
    void operator()(uint8_t* data) const { std::free(data); }
};

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

// The file's length, or -1.
long FileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

}  // namespace

int LoadBmp(ScanImage* image, const char* path) {
    if (image == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    if (path == nullptr || path[0] == '\0') return TOLMARIX_FILE_ERROR;
    File file(std::fopen(path, "rb"));
    if (!file) return TOLMARIX_FILE_ERROR;

    // The file header and the information header with the first palette entry.
    std::array<uint8_t, 14 + 44> head{};
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size())
        return TOLMARIX_FILE_ERROR;
    if (head[0] != 'B' || head[1] != 'M' || U32(&head[14]) != 40) return TOLMARIX_FILE_ERROR;
    const auto width = static_cast<int32_t>(U32(&head[18]));
    const auto height = static_cast<int32_t>(U32(&head[22]));
    const auto bits = static_cast<int32_t>(U16(&head[28]));
    if (bits != 1 && bits != 8) return TOLMARIX_PRINT_IMAGE;
    if (width <= 0 || height <= 0 || U32(&head[30]) != 0) return TOLMARIX_FILE_ERROR;

    // The pixels start at the depth's fixed offset; the file must hold every row it declares.
    const long offset = bits == 1 ? 62 : 1078;
    const auto bytes = ScanImageBytes(width, bits, height, UINT32_MAX);
    const long length = FileLength(file.get());
    if (!bytes || length < offset || static_cast<uint64_t>(length - offset) < *bytes)
        return TOLMARIX_FILE_ERROR;

    std::unique_ptr<uint8_t, FreeDeleter> rows(
        static_cast<uint8_t*>(std::calloc(*bytes, 1)));
    if (!rows || std::fseek(file.get(), offset, SEEK_SET) != 0 ||
        std::fread(rows.get(), 1, *bytes, file.get()) != *bytes)
        return TOLMARIX_FILE_ERROR;

    std::free(image->data);
    image->data = rows.release();
    image->width = width;
    image->height = height;
    image->bits = bits;
    return TOLMARIX_OK;
}

}  // namespace tolmarix
