/*
 * Decodes an 8-bit palette BMP into a grey face. The whole file is read into memory and its
 * headers are checked against the byte count first, because the pixel loop itself tests no bounds.
 * Colours are turned to grey once per palette entry, and each pixel is then a table lookup.
 */
#include "sim/scan/sheet_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace tolmarix::sim {
namespace {

constexpr int64_t kMaxSide = 1 << 16;  // pixels; far beyond any sheet the scanners take

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

std::optional<SheetFace> Refuse(std::string& error, const char* why) {
    error = why;
    return std::nullopt;
}

}  // namespace

std::optional<SheetFace> LoadSheetFace(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Refuse(error, "the file does not open");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const uint8_t* b = bytes.data();
    const int64_t size = static_cast<int64_t>(bytes.size());
    // 54 bytes hold the 14-byte file header and a 40-byte info header, so the fixed offsets read
    // below lie inside the file.
    if (size < 54 || b[0] != 'B' || b[1] != 'M') return Refuse(error, "not a BMP file");
    const int64_t info = U32(b + 14);
    const auto width = static_cast<int32_t>(U32(b + 18));
    const auto height = static_cast<int32_t>(U32(b + 22));
    if (info < 40 || 14 + info > size) return Refuse(error, "not a BMP file");
    if (U16(b + 28) != 8 || U32(b + 30) != 0)
        return Refuse(error, "not an uncompressed 8-bit BMP file");
    // A negative height marks rows stored top-down. It is widened before the sign change because
    // the lowest int32_t has no positive counterpart.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (width <= 0 || width > kMaxSide || rows == 0 || rows > kMaxSide)
        return Refuse(error, "the BMP file's size is not usable");
    const int64_t used = U32(b + 46);
    const int64_t entries = used == 0 ? 256 : used;
    const int64_t palette = 14 + info;
    if (entries > 256 || palette + 4 * entries > size)
        return Refuse(error, "the BMP file's palette is not usable");
    // Rows are padded to a multiple of four bytes: width 5 takes 8.
    const int64_t stride = (width + 3) / 4 * 4;
    const int64_t offset = U32(b + 10);
    if (offset < palette || offset + stride * rows > size)
        return Refuse(error, "the BMP file is shorter than its pixels");

    // Starts at zero, so a pixel whose index lies past a short palette comes out black.
    uint8_t grey[256] = {};
    for (int64_t i = 0; i < entries; ++i) {
        const uint8_t* e = b + palette + 4 * i;  // blue, green, red, reserved
        // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, pure red
        // gives 76.
        grey[i] = static_cast<uint8_t>((114 * e[0] + 587 * e[1] + 299 * e[2] + 500) / 1000);
    }
    SheetFace face(width, static_cast<int>(rows));
    for (int64_t y = 0; y < rows; ++y) {
        const int64_t file_row = height < 0 ? y : rows - 1 - y;
        const uint8_t* in = b + offset + file_row * stride;
        for (int32_t x = 0; x < width; ++x) face.at(x, static_cast<int>(y)) = grey[in[x]];
    }
    return face;
}

}  // namespace tolmarix::sim
