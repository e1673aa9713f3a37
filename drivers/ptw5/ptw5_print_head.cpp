#include "drivers/ptw5/ptw5_print_head.h"

#include <cstdint>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/device_memory.h"
#include "drivers/ptw5/ptw5_print_requests.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::ptw5 {
namespace {

// The ROM image must end before the firmware image in flash.
constexpr int32_t kRomAreaLines =
    static_cast<int32_t>((kFirmwareAddress - kRomPrintImageAddress) / kPrintLineBytes);
constexpr int32_t kGeometryLines = UINT16_MAX;  // request 0x96 tells lines in 16 bits
constexpr uint32_t kHeadMove = 2;

// The printed image's geometry, and for the ROM image its flash loaded into the print buffer;
// the head move; the connection's print density. Firmware of another class than 2 and 3 keeps
// no geometry per image: it is told the print lines, which its stores resample every image to.
void PreparePtw5Print(Ptw5State& s, bool rom_image) {
    if (ServedFirmwareClass(s)) {
        const auto& pair = rom_image ? s.rom_geometry : s.ram_geometry;
        PTW5_SetPrintImageGeometry(rom_image ? 0 : 1, pair[0], pair[1]);
        s.print_lines = static_cast<int32_t>(pair[1]);
    } else {
        PTW5_SetPrintLines(static_cast<uint32_t>(s.print_lines));
    }
    if (rom_image) PTW5_SetPrintReadArea(static_cast<uint32_t>(s.print_lines));
    PTW5_SetTPHMove(kHeadMove);
    PTW5_SetTPHDensity(g_density);
}

}  // namespace

const PrintHeadVariant kPtw5PrintHead = {
    .max_rom_lines = kRomAreaLines,
    .max_ram_lines = kGeometryLines,
    .mirrored_by_class = true,
    .tells_geometry = true,
    .prepare_print = PreparePtw5Print,
    .head_bdelays = 1,
    .pause_before_print_ms = 0,
    .direction_checks_sheet = false,
    .delays_after_print = true,
    .resamples_other_classes = true,
};

int PTW5_ResampleToPrintLines(ScanImage* record, const Ptw5State& s) {
    return shared::ResamplePrintImage(record, s.print_lines);
}

shared::PrintHeadShape PrintHeadFor(const Ptw5State& s, const PrintHeadVariant& v,
                                   const ScanImage& image) {
    shared::PrintHeadShape head{.dots = kPrintHeadDots, .lines = 0, .mirrored = true, .column = 0};
    if (!v.mirrored_by_class) return head;
    head.mirrored = s.firmware_class == 3 && (s.firmware_subclass == 2 || s.firmware_subclass == 3);
    if (head.mirrored) {
        // Column x lands at 191 - x: the stored row's far end on the canvas's last column.
        const int64_t stride = ScanImageStride(image.width, image.bits);
        const int64_t row_pixels = image.bits == 1 ? 8 * stride : stride;
        head.column = static_cast<int32_t>(kPrintHeadDots - row_pixels);
    }
    return head;
}

}  // namespace tolmarix::ptw5
