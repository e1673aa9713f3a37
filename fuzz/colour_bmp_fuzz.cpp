// Arbitrary bytes as a BMP file for the colour driver's reader: refused, or loaded into a record
// whose data holds its rows, one byte a pixel at 8 bits. What it loads is measured by the skew
// estimates as the file deskew reads its rows, and a small enough file goes through the file
// deskew itself (load, two turns, its pictures written in a directory of its own).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/scan_image.h"
#include "drivers/rk220k/colour_bmp.h"
#include "drivers/rk220k/deskew_image.h"
#include "drivers/rk220k/skew_estimate.h"
#include "support/own_directory.h"

namespace {

// The file deskew turns the whole picture twice: larger pictures only slow the search down.
constexpr int64_t kMostDeskewedPixels = 300 * 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tolmarix::fuzzing::WorkInOwnDirectory("tolmarix-colour-bmp-fuzz");
    const char* path = "input.bmp";
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    using namespace tolmarix;
    ScanImage colour{0, 0, 0, nullptr};
    if (rk220k::RK220K_LoadBmp(&colour, path) == 0) {
        if (colour.data == nullptr || colour.width <= 0 || colour.height <= 0) __builtin_trap();
        if (colour.bits == 8 && colour.width % 4 != 0) __builtin_trap();
        double angle = 0.0;
        rk220k::RK220K_EstimateSkew1(&angle, &colour);
        rk220k::RK220K_EstimateSkew2(&angle, &colour);
        if (static_cast<int64_t>(colour.width) * colour.height <= kMostDeskewedPixels)
            rk220k::DeskewFile(path);
    }
    std::free(colour.data);
    return 0;
}
