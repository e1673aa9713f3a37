/*
 * Writes scan records as BMP files in three forms and reads a BMP file back into a record. The
 * 24-bit and three-colour savers first refuse bad names, records and sizes, then prepare the
 * headers and one line buffer, and only then call WriteWholeFile, whose callback converts and
 * writes one line at a time. The grey form goes to the shared writer after its own checks. The
 * loader takes over the rows that the shared reader allocated and puts them into the record as its
 * last step.
 */
#include "drivers/rk220k/colour_bmp.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/bmp_loader.h"
#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "core/scan_image.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/three_colour.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220k {
namespace {

constexpr uint32_t kColourPelsPerMeter = 7880;

bool EmptyName(const char* path) { return path == nullptr || path[0] == '\0'; }

bool HasData(const ScanImage* image) { return image != nullptr && image->data != nullptr; }

// Lines of `stride` bytes after `off_bits` bytes of headers: nothing when a size is 0 or the
// file's size would not fit its field.
std::optional<uint32_t> ImageBytes(int64_t stride, int64_t lines, uint32_t off_bits) {
    // The cap on lines also keeps the height within the signed 32-bit height field of a BMP
    // header.
    if (stride <= 0 || lines <= 0 || lines > INT32_MAX) return std::nullopt;
    const auto s = static_cast<uint64_t>(stride);
    // Dividing the room that is left by the stride avoids forming a product that could overflow
    // before it is compared.
    if (static_cast<uint64_t>(lines) > (UINT32_MAX - off_bits) / s) return std::nullopt;
    return static_cast<uint32_t>(s * static_cast<uint64_t>(lines));
}

bool WriteAll(std::FILE* file, const void* data, size_t bytes) {
    return std::fwrite(data, 1, bytes, file) == bytes;
}

int FileResult(FileWrite written) {
    return written == FileWrite::Written ? TOLMARIX_OK : TOLMARIX_FILE_ERROR;
}

bool OneFourOrEightBits(int32_t bits) { return bits == 1 || bits == 4 || bits == 8; }

}  // namespace

int SaveGreyBmp(const char* path, const ScanImage* image) {
    if (EmptyName(path)) return TOLMARIX_DEVICE_ERROR;
    // A record without data skips the depth check and goes on to SaveBmp, which decides its
    // result.
    if (HasData(image) && !OneFourOrEightBits(image->bits)) return TOLMARIX_OUT_OF_RANGE;
    return SaveBmp(path, image, 1);
}

int Save24BitBmp(const char* path, const ScanImage* image, uint32_t calibrating) {
    if (EmptyName(path)) return TOLMARIX_DEVICE_ERROR;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    if (image->bits != 24 || image->width <= 0) return TOLMARIX_OUT_OF_RANGE;
    const auto width = static_cast<uint32_t>(image->width);
    // The height counts raw rows, three to a line, and leftover rows are dropped: 10 rows make 3
    // lines, while 2 rows make none and are refused by ImageBytes.
    const int64_t lines = image->height / 3;
    const int64_t stride = ScanImageStride(width, 24);
    const auto bytes = ImageBytes(stride, lines, kBmpHeaderBytes);
    if (!bytes) return TOLMARIX_OUT_OF_RANGE;
    // The buffer is taken before WriteWholeFile is called, so a failed allocation leaves a file
    // already at the path untouched.
    const auto line = shared::AllocateWorkingStorage(static_cast<size_t>(stride));
    if (!line) return TOLMARIX_FAILURE;

    // The planes of a line that give each pixel's blue, green and red bytes.
    const std::array<uint32_t, 3> plane =
        calibrating != 0 ? std::array<uint32_t, 3>{1, 0, 2} : std::array<uint32_t, 3>{0, 2, 1};
    const auto headers = BmpHeaders({width, static_cast<uint32_t>(lines), 24, kBmpHeaderBytes,
                                     *bytes, kColourPelsPerMeter});
    return FileResult(WriteWholeFile(path, [&](std::FILE* file) {
        if (!WriteAll(file, headers.data(), headers.size())) return false;
        uint8_t* out = line.get();
        // The pixel loop fills only the first 3 * width bytes, so the padding behind them is
        // zeroed once here and stays zero for each line.
        std::memset(out + 3ull * width, 0, static_cast<size_t>(stride) - 3ull * width);
        for (int64_t r = 0; r < lines; ++r) {
            // The row offset is formed in 64 bits because it grows with the height. A plane offset
            // is at most 2 * width, which fits 32 bits for a positive int32 width.
            const uint8_t* rows = image->data + static_cast<uint64_t>(3 * r) * width;
            const uint8_t* b = rows + plane[0] * width;
            const uint8_t* g = rows + plane[1] * width;
            const uint8_t* red = rows + plane[2] * width;
            for (uint32_t x = 0; x < width; ++x) {
                out[3 * x] = b[x];
                out[3 * x + 1] = g[x];
                out[3 * x + 2] = red[x];
            }
            if (!WriteAll(file, out, static_cast<size_t>(stride))) return false;
        }
        return true;
    }));
}

int SaveColourBmp(const char* path, const ScanImage* image, const ColourImageSettings& settings) {
    if (settings.scan_color == 0) return Save24BitBmp(path, image, settings.calibrating);
    return SaveGreyBmp(path, image);
}

int SaveThreeColourBmp(const char* path, const ScanImage* image,
                       const ColourImageSettings& settings) {
    // The mode is checked first, so outside modes 1 to 3 even an empty name or an absent record
    // gives TOLMARIX_NOT_SUPPORTED.
    if (settings.scan_color < 1 || settings.scan_color > 3) return TOLMARIX_NOT_SUPPORTED;
    if (EmptyName(path)) return TOLMARIX_DEVICE_ERROR;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    if (image->bits != kThreeColourBits || image->width <= 0) return TOLMARIX_OUT_OF_RANGE;
    const auto width = static_cast<uint32_t>(image->width);
    const int64_t lines = image->height;
    const int64_t stride = ScanImageStride(width, 8);
    // The pixel rows start behind the headers and the palette of 1024 bytes; the file must be
    // written in that order for this offset to hold.
    constexpr uint32_t kOffBits = kBmpHeaderBytes + 256 * 4;
    const auto bytes = ImageBytes(stride, lines, kOffBits);
    if (!bytes) return TOLMARIX_OUT_OF_RANGE;
    const auto row = shared::AllocateWorkingStorage(static_cast<size_t>(stride));
    if (!row) return TOLMARIX_FAILURE;

    // Entries 0 to 2: black, white, red (blue, green, red, reserved); the rest black.
    std::array<uint8_t, 256 * 4> palette{};
    // Entry 1 takes bytes 4 to 7 and entry 2 bytes 8 to 11, so byte 10 is the red of entry 2. The
    // reserved bytes stay 0.
    palette[4] = palette[5] = palette[6] = 255;
    palette[10] = 255;
    // Only whole hundreds of the resolution count: 200 and 250 both give 7880, 300 gives 11820,
    // and a value below 100 gives 0.
    const auto pels = static_cast<uint32_t>(g_imageDpi / 100) * 3940u;
    const auto headers =
        BmpHeaders({width, static_cast<uint32_t>(lines), 8, kOffBits, *bytes, pels});
    const uint64_t line_bytes = ThreeColourLineBytes(width);
    return FileResult(WriteWholeFile(path, [&](std::FILE* file) {
        if (!WriteAll(file, headers.data(), headers.size()) ||
            !WriteAll(file, palette.data(), palette.size()))
            return false;
        uint8_t* out = row.get();
        std::memset(out + width, 0, static_cast<size_t>(stride) - width);
        // Line r of the picture is word-line lines - 1 - r of the record.
        for (int64_t r = 0; r < lines; ++r) {
            UnpackThreeColourLine(image->data + static_cast<uint64_t>(lines - 1 - r) * line_bytes,
                                  width, out);
            if (!WriteAll(file, out, static_cast<size_t>(stride))) return false;
        }
        return true;
    }));
}

int RK220K_LoadBmp(ScanImage* image, const char* path) {
    if (image == nullptr) return TOLMARIX_BMP_NO_RECORD;
    BmpRows rows;
    // Each failing case returns before the record is touched.
    switch (ReadBmpRows(path, OneFourOrEightBits, ShortBmp::FilledWhite, rows)) {
        case BmpRead::Ok: break;
        case BmpRead::Depth: return TOLMARIX_BMP_DEPTH;
        case BmpRead::NotOpened:
        case BmpRead::NotUsable: return TOLMARIX_BMP_OPEN;
    }
    // At 8 bits the padding of a row is counted as pixels, so that rows lie exactly width bytes
    // apart in the record; at 1 and 4 bits the width stays that of the picture.
    const int64_t width = rows.bits == 8 ? ScanImageStride(rows.width, 8) : rows.width;
    if (width > INT32_MAX) {
        // After a successful read the rows belong to this method, so this exit has to free them.
        std::free(rows.data);
        return TOLMARIX_BMP_OPEN;
    }
    // The old data is released only now that no step can fail. Ownership of the new buffer passes
    // to the record, so it must later be released with free.
    std::free(image->data);
    image->data = rows.data;
    image->width = static_cast<int32_t>(width);
    image->height = rows.height;
    image->bits = rows.bits;
    return TOLMARIX_OK;
}

// The settings are read at the time of saving, so a colour mode changed since the scan decides
// which form is written.
int RK220K_VQ_SaveBMP(const char* fileName, ScanImage* image) {
    return SaveColourBmp(fileName, image, RK220K_ColourImageSettings());
}

int RK220K_VQ_SaveBMP16(const char* fileName, ScanImage* image) {
    return SaveThreeColourBmp(fileName, image, RK220K_ColourImageSettings());
}

}  // namespace tolmarix::rk220k
