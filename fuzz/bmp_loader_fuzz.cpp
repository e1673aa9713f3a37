// Arbitrary bytes as a BMP file for the shared loader (print images): refused or loaded, never
// reading or writing outside its buffers; a loaded record's data holds its rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/bmp_loader.h"
#include "core/scan_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tolmarix-fuzz-" + std::to_string(getpid()) + ".bmp";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    ScanImage image{0, 0, 0, nullptr};
    if (tolmarix::LoadBmp(&image, path.c_str()) == 0 &&
        (image.data == nullptr || image.width <= 0 || image.height <= 0 ||
         (image.bits != 1 && image.bits != 8)))
        __builtin_trap();
    std::free(image.data);
    return 0;
}
