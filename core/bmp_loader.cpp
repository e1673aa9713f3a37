/*
 * Turns an uncompressed BMP into rows a ScanImage can hold, with the palette already worked into
 * the pixel values so that later code never needs it. ReadBmpRows lets the headers set the size of
 * the palette and the pixel buffer only after checking them, then passes the bytes it read through
 * the table from BmpPaletteMap. LoadBmp runs it for 1 and 8 bits, turns its outcome into a result
 * code and swaps the new buffer into the record. Until that hand-over the file and the buffer
 * belong to smart pointers, so an early return releases both.
 */
#include "core/bmp_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/scan_image.h"

namespace tolmarix {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
    void operator()(uint8_t* data) const { std::free(data); }
};

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;  // the part of every information header read here
constexpr uint32_t kPaletteEntryBytes = 4;

// BMP fields are little-endian: the bytes 36 04 (hex) give 0x0436, which is 1078. The result is
// unsigned, so U32 can shift the upper half by 16 without signed overflow.
uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

// The information headers whose first 40 bytes are those read here.
bool KnownInfoHeader(uint32_t bytes) {
    return bytes == 40 || bytes == 52 || bytes == 56 || bytes == 108 || bytes == 124;
}

// The file's length, or -1.
long FileLength(std::FILE* file) {
    // Leaves the file position at the end, so reads after this must seek first, as ReadAt does.
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// False means only that the seek failed. A short read still returns true with the smaller count in
// `got`, and the caller decides whether that will do: the palette must be complete, the rows may
// be filled up.
bool ReadAt(std::FILE* file, uint64_t at, uint8_t* out, uint64_t bytes, uint64_t& got) {
    got = 0;
    if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return false;
    got = std::fread(out, 1, static_cast<size_t>(bytes), file);
    return true;
}

bool OneOrEightBits(int32_t bits) { return bits == 1 || bits == 8; }

// The weights add up to 1000, so white gives 255500 / 1000 = 255 and the result always fits a
// byte. Pure red gives (76245 + 500) / 1000 = 76.
uint8_t GreyLevel(const uint8_t* bgrx) {
    return static_cast<uint8_t>((299u * bgrx[2] + 587u * bgrx[1] + 114u * bgrx[0] + 500u) / 1000u);
}

bool IsIdentity(const std::array<uint8_t, 256>& map) {
    for (uint32_t b = 0; b < map.size(); ++b)
        if (map[b] != b) return false;
    return true;
}

}  // namespace

std::array<uint8_t, 256> BmpPaletteMap(int32_t bits, const uint8_t* entries, uint32_t count) {
    const uint32_t values = 1u << bits;
    count = std::min(count, values);
    // What each pixel value becomes; a value with no entry keeps its value.
    std::array<uint8_t, 256> value{};
    for (uint32_t v = 0; v < values; ++v) {
        if (v >= count) {
            value[v] = static_cast<uint8_t>(v);
            continue;
        }
        const uint8_t level = GreyLevel(entries + kPaletteEntryBytes * v);
        // For the 4-bit case a level of 0x88 becomes 8. The result must stay below 2 to the depth,
        // or it would spill into the neighbouring pixel when the byte is put together below.
        value[v] = bits == 8 ? level : bits == 4 ? level >> 4 : level >= 128 ? 1 : 0;
    }
    // Each byte holds 8 / bits pixels, the first in the most significant bits.
    std::array<uint8_t, 256> map{};
    const uint32_t mask = values - 1;
    // With a 1-bit palette of white then black, value 0 becomes 1 and value 1 becomes 0, so the
    // byte 0xA0 maps to 0x5F.
    for (uint32_t b = 0; b < map.size(); ++b) {
        uint32_t out = 0;
        for (int shift = 8 - bits; shift >= 0; shift -= bits)
            out |= static_cast<uint32_t>(value[(b >> shift) & mask]) << shift;
        map[b] = static_cast<uint8_t>(out);
    }
    return map;
}

BmpRead ReadBmpRows(const char* path, bool (*depth_ok)(int32_t bits), ShortBmp short_file,
                    BmpRows& rows) {
    if (path == nullptr || path[0] == '\0') return BmpRead::NotOpened;
    File file(std::fopen(path, "rb"));
    if (!file) return BmpRead::NotOpened;

    std::array<uint8_t, kFileHeaderBytes + kInfoHeaderBytes> head{};
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size())
        return BmpRead::NotUsable;
    const uint32_t info_bytes = U32(&head[14]);
    if (head[0] != 'B' || head[1] != 'M' || !KnownInfoHeader(info_bytes))
        return BmpRead::NotUsable;
    const auto width = static_cast<int32_t>(U32(&head[18]));
    const auto height = static_cast<int32_t>(U32(&head[22]));
    const auto bits = static_cast<int32_t>(U16(&head[28]));
    // Tested before the size and the compression, so an unwanted depth is reported as Depth even
    // if those are bad too. The second half keeps the shifts by `bits` in range whatever
    // `depth_ok` accepts.
    if (!depth_ok(bits) || (bits != 1 && bits != 4 && bits != 8)) return BmpRead::Depth;
    if (width <= 0 || height <= 0 || U32(&head[30]) != 0) return BmpRead::NotUsable;

    // The rows start after the headers and inside the file; the palette lies between.
    const uint64_t headers_end = kFileHeaderBytes + info_bytes;
    const uint64_t offset = U32(&head[10]);
    const long length = FileLength(file.get());
    // An offset equal to the length passes here and leaves no rows in the file, which only
    // FilledWhite can accept. The upper bound also keeps the subtraction for `in_file` from
    // wrapping.
    if (length < 0 || offset < headers_end || offset > static_cast<uint64_t>(length))
        return BmpRead::NotUsable;
    const auto bytes = ScanImageBytes(width, bits, height, UINT32_MAX);
    if (!bytes) return BmpRead::NotUsable;
    const uint64_t in_file = static_cast<uint64_t>(length) - offset;
    if (in_file < *bytes && (short_file == ShortBmp::Refused || *bytes > kShortBmpLimit))
        return BmpRead::NotUsable;

    const uint32_t values = 1u << bits;
    // A count of zero stands for the full palette. The space before the pixels limits it further:
    // with a 40-byte header and an offset of 62, (62 - 54) / 4 leaves two entries.
    const uint32_t counted = U32(&head[46]) == 0 ? values : std::min(U32(&head[46]), values);
    const auto entries = static_cast<uint32_t>(
        std::min<uint64_t>(counted, (offset - headers_end) / kPaletteEntryBytes));
    std::array<uint8_t, 256 * kPaletteEntryBytes> palette{};
    uint64_t got = 0;
    if (!ReadAt(file.get(), headers_end, palette.data(), entries * kPaletteEntryBytes, got) ||
        got != entries * kPaletteEntryBytes)
        return BmpRead::NotUsable;

    // From malloc because the buffer ends up in a record whose data is released with free.
    std::unique_ptr<uint8_t, FreeDeleter> data(
        static_cast<uint8_t*>(std::malloc(static_cast<size_t>(*bytes))));
    if (!data || !ReadAt(file.get(), offset, data.get(), *bytes, got)) return BmpRead::NotUsable;
    if (got < *bytes) {
        if (short_file == ShortBmp::Refused) return BmpRead::NotUsable;
        // The palette pass below stops at `got`, so these bytes remain 0xFF even where the palette
        // shows that value as black.
        std::memset(data.get() + got, 0xFF, static_cast<size_t>(*bytes - got));
    }

    // The pixels that were read pass through the palette, one table for the file; the fill
    // bits of a row's last byte keep their value.
    const auto map = BmpPaletteMap(bits, palette.data(), entries);
    if (!IsIdentity(map)) {
        const auto stride = static_cast<uint64_t>(ScanImageStride(width, bits));
        const uint64_t pixel_bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bits);
        const uint64_t pixel_bytes = (pixel_bits + 7) / 8;
        // Marks the bits of the last pixel byte that hold no pixel. Ten pixels at 1 bit take two
        // bytes, 10 % 8 is 2 and the mask is 0x3F; when the pixels end on a byte boundary the
        // shift by 8 makes it 0.
        const auto fill = static_cast<uint8_t>(0xFFu >> (pixel_bits % 8 == 0 ? 8 : pixel_bits % 8));
        for (uint64_t row = 0; row * stride < got; ++row) {
            uint8_t* p = data.get() + row * stride;
            const uint64_t n = std::min(pixel_bytes, got - row * stride);
            // Only a row whose pixels were all read has a last byte to merge with its fill bits.
            // In a row cut short by the end of the file, the bytes present hold nothing but pixels
            // and are mapped whole.
            const uint64_t whole = n == pixel_bytes ? n - 1 : n;
            for (uint64_t i = 0; i < whole; ++i) p[i] = map[p[i]];
            if (whole < n)
                p[whole] = static_cast<uint8_t>((map[p[whole]] & ~fill) | (p[whole] & fill));
        }
    }
    rows = {width, height, bits, *bytes, data.release()};
    return BmpRead::Ok;
}

int LoadBmp(ScanImage* image, const char* path) {
    if (image == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    BmpRows rows;
    switch (ReadBmpRows(path, OneOrEightBits, ShortBmp::Refused, rows)) {
        case BmpRead::Ok: break;
        case BmpRead::NotOpened: return TOLMARIX_FILE_ERROR;
        case BmpRead::Depth:
        case BmpRead::NotUsable: return TOLMARIX_PRINT_IMAGE;
    }
    // From here nothing can fail, so a failed load leaves the record as it was. The old pointer
    // must come from malloc or be null.
    std::free(image->data);
    image->data = rows.data;
    image->width = rows.width;
    image->height = rows.height;
    image->bits = rows.bits;
    return TOLMARIX_OK;
}

}  // namespace tolmarix
