// Arbitrary bytes as a BMP file for the loader: it must refuse or load, never read or write
// outside its buffers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "api/bmp_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tolmarix-fuzz-" + std::to_string(getpid()) + ".bmp";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    ScanImage image{0, 0, 0, nullptr};
    tolmarix::LoadBmp(&image, path.c_str());
    std::free(image.data);
    return 0;
}
