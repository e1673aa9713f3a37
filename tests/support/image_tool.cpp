/*
 * Passes pictures to and from ImageMagick's convert by way of files in a scratch directory and a
 * shell command. A picture goes out as a PGM file that the tool converts; a file comes back as raw
 * grey bytes, which carry no dimensions, so the caller supplies them. StoredRows works without the
 * tool and gives the bytes to compare a file's pixel data with. Under Windows no command is run
 * and both conversions report failure.
 */
#include "support/image_tool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tolmarix::testing {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool Run(const std::string& command) {
#ifdef _WIN32
    (void)command;
    return false;
#else
    // The tool's own output is discarded; an exit status of zero counts as success.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

}  // namespace

// The width must be at least 2, since the gradient divides by width - 1 to run from 0 to 255
// across the row.
GreyPicture DrawnPicture(int32_t width, int32_t height) {
    GreyPicture p(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t v = y < height / 2 ? static_cast<uint8_t>(x * 255 / (width - 1))
                                       : ((x / 10 + y / 10) % 2 ? 30 : 220);
            // The order matters: the block is laid over the gradient, and the corner mark comes
            // last so that it wins where they meet.
            if (x > width / 3 && x < width / 2 && y > height / 8 && y < height / 3) v = 60;
            if (x < 12 && y < 6) v = 255;
            p.at(x, y) = v;
        }
    return p;
}

const std::vector<ToolBmp>& ToolBmps() {
    // The options go into the command unquoted, so the shell splits them into separate arguments.
    static const std::string grey = "-colorspace Gray -type Palette -depth 8 -compress none";
    static const std::string bilevel = "-threshold 50% -type bilevel -compress none";
    // Negating the picture and its palette back lists white first.
    static const std::string white_first =
        "-threshold 50% -negate -type bilevel -negate -compress none";
    static const std::vector<ToolBmp> kinds = {
        {"8 bits, 40-byte header", grey, "BMP3:", 8, 40, false},
        {"8 bits, 124-byte header", grey, "BMP:", 8, 124, false},
        {"1 bit, black first", bilevel, "BMP3:", 1, 40, true},
        {"1 bit, white first", white_first, "BMP3:", 1, 40, false},
        {"1 bit, black first, 108-byte header", bilevel, "BMP:", 1, 108, true},
    };
    return kinds;
}

bool HaveImageTool() {
#ifdef _WIN32
    return false;
#else
    // Asks the shell whether the program can be found, without starting it.
    return Run("command -v convert");
#endif
}

bool WriteWithImageTool(const GreyPicture& picture, const std::string& options,
                        const std::string& output, const std::string& scratch_dir) {
    const std::string pgm = scratch_dir + "/picture.pgm";
    {
        // The inner block closes the file, which writes out its buffer before the tool reads it.
        std::ofstream out(pgm, std::ios::binary);
        out << "P5\n" << picture.width << ' ' << picture.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(picture.pixels.data()),
                  static_cast<std::streamsize>(picture.pixels.size()));
        if (!out) return false;
    }
    return Run("convert " + Quoted(pgm) + " " + options + " " + Quoted(output));
}

std::optional<GreyPicture> ReadWithImageTool(const std::string& path, int32_t width,
                                             int32_t height, const std::string& scratch_dir) {
    const std::string grey = scratch_dir + "/picture.gray";
    if (!Run("convert " + Quoted(path) + " -depth 8 " + Quoted("gray:" + grey)))
        return std::nullopt;
    std::ifstream in(grey, std::ios::binary);
    GreyPicture p(width, height);
    p.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A 100 × 50 picture must come back as 5000 bytes; with no header in the raw output, the count
    // is what can be checked.
    if (p.pixels.size() != static_cast<size_t>(width) * height) return std::nullopt;
    return p;
}

std::vector<uint8_t> StoredRows(const GreyPicture& picture, int32_t bits) {
    // Rows are padded to 32 bits: 5 pixels at 8 bits give 71 / 32 × 4 = 8 bytes, and 33 pixels at
    // 1 bit also give 8.
    const size_t stride = (static_cast<size_t>(picture.width) * bits + 31) / 32 * 4;
    std::vector<uint8_t> rows(stride * picture.height, 0);
    for (int32_t r = 0; r < picture.height; ++r) {
        uint8_t* row = rows.data() + stride * r;
        const int32_t y = picture.height - 1 - r;  // the bottom row is stored first
        // At 1 bit the leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        for (int32_t x = 0; x < picture.width; ++x) {
            if (bits == 8)
                row[x] = picture.at(x, y);
            else if (picture.at(x, y) >= 128)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return rows;
}

}  // namespace tolmarix::testing
