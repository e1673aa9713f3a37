// Arbitrary bytes as a BMP file for the loaders: each must refuse or load, never read or write
// outside its buffers. What the colour driver's loader takes is then measured by the skew
// estimates, which read its rows as the file deskew does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "api/bmp_loader.h"
#include "drivers/rk220k/colour_bmp.h"
#include "drivers/rk220k/skew_estimate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tolmarix-fuzz-" + std::to_string(getpid()) + ".bmp";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    ScanImage image{0, 0, 0, nullptr};
    tolmarix::LoadBmp(&image, path.c_str());
    std::free(image.data);

    ScanImage colour{0, 0, 0, nullptr};
    if (tolmarix::rk220k::RK220K_LoadBmp(&colour, path.c_str()) == 0) {
        double angle = 0.0;
        tolmarix::rk220k::RK220K_EstimateSkew1(&angle, &colour);
        tolmarix::rk220k::RK220K_EstimateSkew2(&angle, &colour);
    }
    std::free(colour.data);
    return 0;
}
