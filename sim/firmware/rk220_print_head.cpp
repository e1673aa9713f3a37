#include "sim/firmware/rk220_print_head.h"

namespace tolmarix::sim {
namespace {

inline constexpr uint32_t kPaperSensorBits = 0x1F0;
inline constexpr int kRomPrintBuffer = 1;
inline constexpr int kRamPrintBuffer = 2;

}  // namespace

std::shared_ptr<PrintHeadLog> AttachRk220PrintHead(CommandSetFirmware& firmware) {
    auto log = std::make_shared<PrintHeadLog>();
    FirmwareState& state = firmware.state;
    firmware.on_out(0x88, [log, &state](const Request& r) {
        state.prints.push_back({r.request, r.value, r.index});
        PrintedImage p;
        p.image = r.value & 0x7F;
        p.direction = (r.value & 0x80) != 0;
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

std::span<const uint8_t> RomPrintImage(const CommandSetFirmware& firmware, size_t bytes) {
    const auto& flash = firmware.state.memory.flash;
    return std::span<const uint8_t>(flash).subspan(kRomPrintAddress, bytes);
}

}  // namespace tolmarix::sim
