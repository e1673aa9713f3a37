/*
 * Drives one scan from opening the device to delivering the picture, and turns the outcome into
 * the exit status. The model found on opening supplies defaults for unset options and decides
 * whether the request is taken. Every path closes the device before it returns, and delivery runs
 * after the close.
 */
#include "tools/vqscan/session.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "tolmarix.h"
#include "tools/vqscan/models.h"
#include "tools/vqscan/scans.h"

namespace vqscan {
namespace {

// The picture's size from its BMP header, as a check of what was written.
struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
    int bits = 0;
};

// The 30 bytes end just after the bit count at offsets 28 and 29. Bytes that cannot be read stay
// zero, so an unreadable file gives 0 x 0 rather than an error.
PictureSize SizeOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    uint8_t header[30] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    // Little-endian: 40 06 00 00 in hex gives 64 + 6 * 256 = 1600. The top byte is widened to
    // unsigned first, as a set high bit shifted by 24 would not fit an int.
    const auto u32 = [&](int at) {
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
    };
    return {u32(18), u32(22), header[28] | header[29] << 8};
}

// Opens the device and reports it; the model, or null after a failure (reported).
const Model* OpenAndReport(Messages& m) {
    if (!m.Check("VQ_DeviceOpen", VQ_DeviceOpen())) return nullptr;
    int code = 0;
    VQ_GetDeviceType(&code);
    const Model* model = ModelOfCode(code);
    uint16_t word = 0;
    const int version = VQ_GetFirmwareVersion(&word);
    const char* library = VQ_GetLibVer();
    m.Progress("model: %s (code %d)", model ? model->name : "no supported model", code);
    // An unread firmware word is only reported; the session goes on, because the model alone
    // decides what follows.
    if (version == TOLMARIX_OK)
        m.Progress("firmware word: 0x%04X", word);
    else
        m.Progress("firmware word: not read (status %d, %s)", version,
                   tolmarix_status_text(version));
    m.Progress("library version: %s", library != nullptr ? library : "(none)");
    if (!model) m.Failure("vqscan does not know the model of code %d", code);
    return model;
}

}  // namespace

int RunSession(const Options& o, Output& output, Messages& m) {
    const Model* model = OpenAndReport(m);
    if (!model) {
        // A failed open can leave the link open (a device of no supported model, or one that did
        // not answer the identification).
        VQ_DeviceClose();
        return 1;
    }
    // Zero stands for an option not given and takes the model's first entry, so neither list may
    // be empty.
    const ScanRequest request{.dpi = o.dpi != 0 ? o.dpi : model->resolutions.front(),
                              .bits = o.bits != 0 ? o.bits : model->depths.front(),
                              .sides = o.sides};
    if (const std::string refusal = Refusal(*model, request.dpi, request.bits, request.sides);
        !refusal.empty()) {
        VQ_DeviceClose();
        m.Failure("%s", refusal.c_str());
        return 2;
    }
    const bool scanned = ScanToBmp(*model, request, output.picture_path(), m);
    // Closed before the result is looked at, so a failed scan closes the device too.
    VQ_DeviceClose();
    if (!scanned) return 1;
    // Measured on the temporary file, since the output may be a stream that cannot be read back.
    const PictureSize size = SizeOf(output.picture_path());
    std::string error;
    if (!output.Deliver(error)) {
        m.Failure("%s", error.c_str());
        return 1;
    }
    m.Progress("wrote %s: %d x %d pixels, %d bits per pixel, %s", output.name().c_str(),
               size.width, size.height, size.bits,
               request.sides == 2 ? "the back above the front" : "the front");
    return 0;
}

}  // namespace vqscan
