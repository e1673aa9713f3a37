/*
 * Loads an uncompressed BMP into a heap buffer in two layers. ReadBmpRows checks the headers and
 * the file's length before it allocates anything, and gives the rows away only once all of them
 * are read. LoadBmp calls it with the fixed-offset rule and a 1-or-8-bit depth test, turns the
 * outcome into a status code and then swaps the buffer into the record. Until that swap the record
 * is untouched, so a failed load keeps the old image.
 */
#include "api/bmp_loader.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "api/scan_image.h"

namespace tolmarix {
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
    void operator()(uint8_t* data) const { std::free(data); }
};

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

// Puts the bytes together low byte first, whatever the host's byte order or the pointer's
// alignment: 0x36 0x04 gives 0x0436, 1078.
uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

// The file's length, or -1.
long FileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

bool OneOrEightBits(int32_t bits) { return bits == 1 || bits == 8; }

}  // namespace

BmpRead ReadBmpRows(const char* path, bool (*depth_ok)(int32_t bits), BmpRowsAt at,
                    BmpRows& rows) {
    if (path == nullptr || path[0] == '\0') return BmpRead::NotOpened;
    File file(std::fopen(path, "rb"));
    if (!file) return BmpRead::NotOpened;

    std::array<uint8_t, kFileHeaderBytes + kInfoHeaderBytes> head{};
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size())
        return BmpRead::NotUsable;
    const uint32_t info_bytes = U32(&head[14]);
    const bool info_ok = at == BmpRowsAt::DepthOffset ? info_bytes == kInfoHeaderBytes
                                                      : info_bytes >= kInfoHeaderBytes;
    if (head[0] != 'B' || head[1] != 'M' || !info_ok) return BmpRead::NotUsable;
    // The casts to signed matter: a height stored as 0xFFFFFFFF becomes -1 and is refused below as
    // not above 0.
    const auto width = static_cast<int32_t>(U32(&head[18]));
    const auto height = static_cast<int32_t>(U32(&head[22]));
    const auto bits = static_cast<int32_t>(U16(&head[28]));
    if (!depth_ok(bits)) return BmpRead::Depth;
    if (width <= 0 || height <= 0 || U32(&head[30]) != 0) return BmpRead::NotUsable;

    // The file must hold every row it declares from where they start.
    const uint64_t offset = at == BmpRowsAt::DepthOffset
                                ? kFileHeaderBytes + kInfoHeaderBytes + (4u << bits)
                                : U32(&head[10]);
    // Rows may not start inside the headers: with a 40-byte information header the smallest
    // accepted offset is 54.
    if (at == BmpRowsAt::HeaderOffset && offset < uint64_t{kFileHeaderBytes} + info_bytes)
        return BmpRead::NotUsable;
    const auto bytes = ScanImageBytes(width, bits, height, UINT32_MAX);
    const long length = FileLength(file.get());
    // The length is compared with the offset before the subtraction, which is unsigned and would
    // otherwise wrap to a huge value for a short file.
    if (!bytes || length < 0 || static_cast<uint64_t>(length) < offset ||
        static_cast<uint64_t>(length) - offset < *bytes)
        return BmpRead::NotUsable;

    std::unique_ptr<uint8_t, FreeDeleter> data(static_cast<uint8_t*>(std::calloc(*bytes, 1)));
    // The seek is needed even for rows that follow the headers directly, because FileLength left
    // the position at the end of the file.
    if (!data || std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(data.get(), 1, *bytes, file.get()) != *bytes)
        return BmpRead::NotUsable;
    // Ownership leaves the unique_ptr only here, after the last failure return; every earlier
    // return frees the buffer.
    rows = {width, height, bits, *bytes, data.release()};
    return BmpRead::Ok;
}

int LoadBmp(ScanImage* image, const char* path) {
    if (image == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    BmpRows rows;
    switch (ReadBmpRows(path, OneOrEightBits, BmpRowsAt::DepthOffset, rows)) {
        case BmpRead::Ok: break;
        case BmpRead::Depth: return TOLMARIX_PRINT_IMAGE;
        case BmpRead::NotOpened:
        case BmpRead::NotUsable: return TOLMARIX_FILE_ERROR;
    }
    // The old data must be null or come from the malloc family. Fields of the record not assigned
    // below keep their values.
    std::free(image->data);
    image->data = rows.data;
    image->width = rows.width;
    image->height = rows.height;
    image->bits = rows.bits;
    return TOLMARIX_OK;
}

}  // namespace tolmarix
