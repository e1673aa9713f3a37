#include "tools/vqscan/session.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "tolmarix.h"
#include "tools/vqscan/status_text.h"

namespace vqscan {
namespace {

const char* ModelName(int code) {
    switch (code) {
        case TOLMARIX_MODEL_RK350: return "RK350";
        case TOLMARIX_MODEL_RK220: return "RK220";
        case TOLMARIX_MODEL_RK370XE: return "RK370XE";
        case TOLMARIX_MODEL_RK220K: return "RK220K";
        case TOLMARIX_MODEL_RK220G: return "RK220G";
        case TOLMARIX_MODEL_PTW5: return "PTW5";
        case TOLMARIX_MODEL_A6: return "A6";
        case TOLMARIX_MODEL_LV800: return "LV800";
        case TOLMARIX_MODEL_LV800N: return "LV800N";
        default: return "no supported model";
    }
}

// False after printing what failed.
bool Check(const char* call, int status) {
    if (status == TOLMARIX_OK) return true;
    std::fprintf(stderr, "vqscan: %s failed: status %d (%s)\n", call, status,
                 StatusMeaning(status));
    return false;
}

// The picture's size from the BMP file's header, as a check that it was written.
void ReportFile(const std::string& path, int sides) {
    std::ifstream file(path, std::ios::binary);
    uint8_t header[30] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto u32 = [&](int at) {
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
    };
    std::printf("wrote %s: %d x %d pixels, %d bits per pixel, %s\n", path.c_str(), u32(18),
                u32(22), header[28] | header[29] << 8,
                sides == 2 ? "the back above the front" : "the front");
}

bool Scan(const Options& o) {
    if (!Check("VQ_ScannerOn", VQ_ScannerOn())) return false;
    if (!Check("VQ_SetImageDPI", VQ_SetImageDPI(static_cast<uint32_t>(o.dpi)))) return false;
    if (!Check("VQ_SetPixelDataSize", VQ_SetPixelDataSize(static_cast<uint32_t>(o.bits))))
        return false;
    std::printf("scanning %s at %d DPI, %d bits per pixel\n",
                o.sides == 2 ? "both sides" : "the front", o.dpi, o.bits);
    // Two sides: the front's rows then the back's in one file.
    const bool scanned = o.sides == 2
                             ? Check("VQ_ScanSelect", VQ_ScanSelect(o.output.c_str(), nullptr, 3))
                             : Check("VQ_Scan", VQ_Scan(o.output.c_str()));
    VQ_ScannerOff();
    return scanned;
}

}  // namespace

int Run(const Options& o) {
    if (!Check("VQ_DeviceOpen", VQ_DeviceOpen())) return 1;
    int model = 0;
    VQ_GetDeviceType(&model);
    uint16_t word = 0;
    const int version = VQ_GetFirmwareVersion(&word);
    const char* library = VQ_GetLibVer();
    std::printf("model: %s (code %d)\n", ModelName(model), model);
    if (version == TOLMARIX_OK)
        std::printf("firmware word: 0x%04X\n", word);
    else
        std::printf("firmware word: not read (status %d, %s)\n", version, StatusMeaning(version));
    std::printf("library version: %s\n", library != nullptr ? library : "(none)");
    const bool scanned = Scan(o);
    VQ_DeviceClose();
    if (!scanned) return 1;
    ReportFile(o.output, o.sides);
    return 0;
}

}  // namespace vqscan
