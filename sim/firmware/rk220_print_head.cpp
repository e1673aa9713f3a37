/*
 * Records each print request (OUT 0x88) as a PrintedImage in a log that the handler and the caller
 * share. The two public attach functions differ only in how many low bits of wValue number the
 * image.
 */
#include "sim/firmware/rk220_print_head.h"

namespace tolmarix::sim {
namespace {

inline constexpr uint32_t kPaperSensorBits = 0x1F0;
inline constexpr int kRomPrintBuffer = 1;
inline constexpr int kRamPrintBuffer = 2;

// The image takes the wValue bits below `image_bits`; a flag bit, where there is one, above them.
std::shared_ptr<PrintHeadLog> AttachPrintHead(CommandSetFirmware& firmware, unsigned image_bits) {
    auto log = std::make_shared<PrintHeadLog>();
    FirmwareState& state = firmware.state;
    firmware.on_out(0x88, [log, &state, image_bits](const Request& r) {
        state.prints.push_back({r.request, r.value, r.index});
        PrintedImage p;
        // Seven image bits give the mask 0x7F; six give 0x3F, which leaves bit 6 free for the
        // flag.
        p.image = static_cast<uint8_t>(r.value & ((1u << image_bits) - 1));
        p.direction = (r.value & 0x80) != 0;
        p.flag = image_bits < 7 && (r.value & 0x40) != 0;
        // wValue's high byte supplies the bits above wIndex: wValue 0x0100 with wIndex 5 gives
        // 65541 steps.
        p.steps = static_cast<uint32_t>(r.value >> 8) << 16 | r.index;
        p.density = state.density;
        p.geometry = state.print_geometry;
        p.sheet = (state.status & kPaperSensorBits) != 0;
        p.raster = state.memory.buffer[p.image == 0 ? kRomPrintBuffer : kRamPrintBuffer];
        log->printed.push_back(std::move(p));
        return true;
    });
    return log;
}

}  // namespace

std::shared_ptr<PrintHeadLog> AttachRk220PrintHead(CommandSetFirmware& firmware) {
    return AttachPrintHead(firmware, 7);
}

std::shared_ptr<PrintHeadLog> AttachRk370xePrintHead(CommandSetFirmware& firmware) {
    return AttachPrintHead(firmware, 6);
}

std::span<const uint8_t> RomPrintImage(const CommandSetFirmware& firmware, size_t bytes) {
    const auto& flash = firmware.state.memory.flash;
    // The span views the firmware's own flash and must not outlive it; subspan does not check that
    // kRomPrintAddress + bytes stays inside.
    return std::span<const uint8_t>(flash).subspan(kRomPrintAddress, bytes);
}

}  // namespace tolmarix::sim
