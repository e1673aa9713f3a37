// Arbitrary bytes as the BMP file of a simulated sheet (vqscan --sheet): refused or loaded,
// never read outside the file's bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "sim/scan/sheet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tolmarix-sheet-fuzz-" + std::to_string(getpid()) + ".bmp";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::string error;
    tolmarix::sim::LoadSheetFace(path, error);
    return 0;
}
