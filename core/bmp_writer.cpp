/*
 * Writes a ScanImage as an uncompressed BMP with a grey palette, its rows in the order the record
 * holds them. The three save functions differ only in the BmpStyle and page count they give
 * WriteBmp. That checks the arguments, lets Layout work out the sizes and Headers build everything
 * before the pixels in memory, and only then has WriteWholeFile create the file, so a refused
 * argument leaves an existing file untouched. Two pages are treated as one picture of twice the
 * height, their rows following each other in the record's data.
 */
#include "core/bmp_writer.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "core/connection_state.h"
#include "core/scan_image.h"

namespace tolmarix {
namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kMaxOffBits = kFileHeaderBytes + kInfoHeaderBytes + 256 * 4;  // 1078

// What differs between the two writers.
struct BmpStyle {
    uint32_t pelsPerMeter;
    uint32_t fourBitStep;  // palette step of the 16 grey levels
    int fileError;         // the answer when the file cannot be created or written
    bool rowByRow;
    bool rowless = false;  // a record of no rows is a picture of no rows, not a bad argument
};

struct BmpLayout {
    uint32_t stride;
    uint32_t rows;  // height × pages
    uint32_t imageBytes;
    uint32_t offBits;
    uint32_t paletteEntries;
};

constexpr bool DepthWritable(int32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24;
}

// Gives no layout for a picture that cannot be written; the sizes it returns fit the 32-bit header
// fields, so the later code adds them without checks.
std::optional<BmpLayout> Layout(const ScanImage& image, uint32_t pages, bool rowless) {
    const int32_t least_height = rowless ? 0 : 1;
    if (image.width <= 0 || image.height < least_height || !DepthWritable(image.bits))
        return std::nullopt;
    if (pages != 1 && pages != 2) return std::nullopt;
    // Widened before multiplying, since two pages of a large height would overflow 32 bits.
    const int64_t rows = static_cast<int64_t>(image.height) * pages;
    if (rows > INT32_MAX) return std::nullopt;  // biHeight is signed
    // Depths 16 and 24 get two entries like 1 bit, so their pixels start at 54 + 8 = 62; at 4 bits
    // they start at 54 + 64 = 118.
    const uint32_t entries = image.bits == 8 ? 256 : image.bits == 4 ? 16 : 2;
    const uint32_t offBits = kFileHeaderBytes + kInfoHeaderBytes + entries * 4;
    const auto bytes = ScanImageBytes(image.width, image.bits, rows, UINT32_MAX - offBits);
    if (!bytes) return std::nullopt;  // bfSize would not fit its field
    return BmpLayout{static_cast<uint32_t>(ScanImageStride(image.width, image.bits)),
                     static_cast<uint32_t>(rows), static_cast<uint32_t>(*bytes), offBits,
                     entries};
}

// Collects the bytes before the pixels in a fixed buffer. Adding does not check for room: the two
// headers and 256 palette entries fill it exactly.
class HeaderBytes {
public:
    void raw(std::span<const uint8_t> bytes) {
        for (const uint8_t b : bytes) put(b);
    }
    void grey(uint32_t level) {
        put(level);
        put(level);
        put(level);
        put(0);
    }
    const uint8_t* data() const { return bytes_.data(); }
    uint32_t size() const { return size_; }

private:
    void put(uint32_t v) { bytes_[size_++] = static_cast<uint8_t>(v); }
    std::array<uint8_t, kMaxOffBits> bytes_{};
    uint32_t size_ = 0;
};

// The result must be exactly `offBits` long, because the pixels are written straight after it and
// the header points there.
HeaderBytes Headers(const ScanImage& image, const BmpLayout& layout, const BmpStyle& style) {
    HeaderBytes h;
    h.raw(BmpHeaders({static_cast<uint32_t>(image.width), layout.rows,
                      static_cast<uint32_t>(image.bits), layout.offBits, layout.imageBytes,
                      style.pelsPerMeter}));
    if (layout.paletteEntries == 256) {
        for (uint32_t i = 0; i < 256; ++i) h.grey(i);
    } else if (layout.paletteEntries == 16) {
        // A step of 16 ends at level 240, a step of 17 at 255.
        for (uint32_t i = 0; i < 16; ++i) h.grey(i * style.fourBitStep);
    } else {
        h.grey(0);
        h.grey(255);
    }
    return h;
}

bool WriteAll(std::FILE* file, const void* data, size_t bytes) {
    // Zero bytes count as written, which lets a picture of no rows succeed with its headers alone.
    return bytes == 0 || std::fwrite(data, 1, bytes, file) == bytes;
}

int WriteBmp(const char* path, const ScanImage* image, uint32_t pages, const BmpStyle& style) {
    if (path == nullptr || path[0] == '\0') return TOLMARIX_FILE_ERROR;
    // Applies to a picture of no rows too: its data pointer must still not be null.
    if (image == nullptr || image->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    const auto layout = Layout(*image, pages, style.rowless);
    if (!layout) return TOLMARIX_OUT_OF_RANGE;
    const HeaderBytes headers = Headers(*image, *layout, style);

    const FileWrite written = WriteWholeFile(path, [&](std::FILE* file) {
        bool ok = WriteAll(file, headers.data(), headers.size());
        if (style.rowByRow) {
            // The 8-bit records of the print-image steps hold rows `width` bytes long: each goes
            // out through a row buffer, zero-filled to the file's stride.
            const size_t taken =
                image->bits == 8 ? static_cast<size_t>(image->width) : layout->stride;
            // With a width of 10 and a stride of 12, rows are taken from offsets 0, 10 and 20 of
            // the record. Each copy overwrites only the first 10 bytes, so the last two stay zero
            // for every row.
            std::vector<uint8_t> row_bytes(layout->stride, 0);
            for (uint32_t row = 0; ok && row < layout->rows; ++row) {
                std::memcpy(row_bytes.data(), image->data + static_cast<size_t>(row) * taken, taken);
                ok = WriteAll(file, row_bytes.data(), row_bytes.size());
            }
        } else {
            ok = ok && WriteAll(file, image->data, layout->imageBytes);
        }
        return ok;
    });
    if (written != FileWrite::Written) return style.fileError;
    return TOLMARIX_OK;
}

// Whole hundreds of DPI: 158 DPI is written as 100.
uint32_t PelsPerMeter() { return static_cast<uint32_t>(g_imageDpi / 100) * 3940u; }

}  // namespace

std::array<uint8_t, kBmpHeaderBytes> BmpHeaders(const BmpHeaderFields& f) {
    std::array<uint8_t, kBmpHeaderBytes> h{};
    size_t at = 0;
    // Fields go out low byte first whatever the host's byte order. No positions are given, so the
    // order of the calls below is the file format; they add up to 14 + 40 bytes.
    const auto u16 = [&](uint32_t v) {
        h[at++] = static_cast<uint8_t>(v);
        h[at++] = static_cast<uint8_t>(v >> 8);
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16('B' | ('M' << 8));
    u32(f.off_bits + f.image_bytes);  // bfSize
    u16(0);
    u16(0);
    u32(f.off_bits);
    u32(kInfoHeaderBytes);
    u32(f.width);
    u32(f.height);
    u16(1);
    u16(f.bits);
    u32(0);  // no compression
    u32(f.image_bytes);
    u32(f.pels_per_meter);
    u32(f.pels_per_meter);
    // Zero colours used means the full palette for the depth, which matches the 2, 16 or 256
    // entries written at 1, 4 and 8 bits.
    u32(0);
    u32(0);
    return h;
}

FileWrite WriteWholeFile(const char* path, const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return FileWrite::NotCreated;
    bool ok = write(file);
    // The close comes first in the expression so that it also happens after a failed write.
    // Buffered data may reach the disk only here, so its result counts as well.
    ok = std::fclose(file) == 0 && ok;
    if (ok) return FileWrite::Written;
    // Opening the file already emptied any earlier one of that name, so a failure leaves no file
    // rather than a partial one.
    std::remove(path);
    return FileWrite::Failed;
}

int SaveBmp(const char* path, const ScanImage* image, uint32_t pages) {
    // The resolution is read from g_imageDpi at the call: 300 gives 3 * 3940 = 11820 pixels per
    // metre.
    return WriteBmp(path, image, pages, {PelsPerMeter(), 16, TOLMARIX_FILE_ERROR, false});
}

int SaveScannedBmp(const char* path, const ScanImage* image, uint32_t pages) {
    // Unlike SaveBmp, accepts a height of 0 and then writes just the headers and palette.
    return WriteBmp(path, image, pages, {PelsPerMeter(), 16, TOLMARIX_FILE_ERROR, false, true});
}

int SaveBmpRows(const char* path, const ScanImage* image) {
    // Uses a fixed resolution instead of g_imageDpi, and reports a file that cannot be created or
    // written as TOLMARIX_NO_IMAGE_DATA, the same code as for a missing image.
    return WriteBmp(path, image, 1, {3790, 17, TOLMARIX_NO_IMAGE_DATA, true});
}

}  // namespace tolmarix
