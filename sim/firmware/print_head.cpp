/*
 * Simulates print heads by taking over request 0x88 and turning each print into a log entry built
 * from the firmware's state. Two heads share one decoder and differ in how many wValue bits name
 * the image; the third has its own layout and also answers a status form. Entries copy the raster
 * and settings, so what is loaded or set later does not change them.
 */
#include "sim/firmware/print_head.h"

#include "sim/firmware/command_set1_firmware.h"
#include "sim/firmware/command_set2_firmware.h"

namespace tolmarix::sim {
namespace {

constexpr int kRomPrintBuffer = 1;
constexpr int kRamPrintBuffer = 2;

const std::vector<uint8_t>& Raster(const FirmwareState& state, uint8_t image) {
    return state.memory.buffer[image == 0 ? kRomPrintBuffer : kRamPrintBuffer];
}

// The image takes the wValue bits below `image_bits`; a flag bit, where there is one, above them.
std::shared_ptr<PrintHeadLog> AttachPrintHead(CommandSetFirmware& firmware, unsigned image_bits) {
    auto log = std::make_shared<PrintHeadLog>();
    FirmwareState& state = firmware.state;
    firmware.on_out(0x88, [log, &state, image_bits](const Request& r) {
        state.prints.push_back({r.request, r.value, r.index});
        PrintedImage p;
        // With 6 image bits, wValue 0x0241 is image 1 with the flag set; with 7 it is image 0x41
        // and no flag.
        p.image = static_cast<uint8_t>(r.value & ((1u << image_bits) - 1));
        p.direction = (r.value & 0x80) != 0;
        p.flag = image_bits < 7 && (r.value & 0x40) != 0;
        // The high byte of wValue extends the length: 0x0241 with wIndex 0x0010 gives 0x020010
        // steps.
        p.steps = static_cast<uint32_t>(r.value >> 8) << 16 | r.index;
        p.density = state.density;
        p.geometry = state.print_geometry;
        p.sheet = (state.status & kSet1SheetBits) != 0;
        p.raster = Raster(state, p.image);
        // Moving the entry spares a second copy of the raster.
        log->printed.push_back(std::move(p));
        return true;
    });
    return log;
}

PrintedImage Lv800Printed(const FirmwareState& state, const Request& r) {
    PrintedImage p;
    p.image = static_cast<uint8_t>(r.value);
    p.steps = r.index;
    p.density = state.density;
    p.geometry = state.print_geometry;
    // The bits are set when no paper is there, the reverse of the command set 1 test above, so a
    // single clear bit means a sheet.
    p.sheet = (state.status & kSet2NoSheetBits) != kSet2NoSheetBits;
    p.raster = Raster(state, p.image);
    return p;
}

}  // namespace

std::shared_ptr<PrintHeadLog> AttachRk220PrintHead(CommandSetFirmware& firmware) {
    return AttachPrintHead(firmware, 7);
}

std::shared_ptr<PrintHeadLog> AttachRk370xePrintHead(CommandSetFirmware& firmware) {
    return AttachPrintHead(firmware, 6);
}

std::shared_ptr<PrintHeadLog> AttachLv800PrintHead(CommandSetFirmware& firmware) {
    auto log = std::make_shared<PrintHeadLog>();
    FirmwareState& state = firmware.state;
    firmware.on_out(0x88, [log, &state](const Request& r) {
        state.prints.push_back({r.request, r.value, r.index});
        log->printed.push_back(Lv800Printed(state, r));
        return true;
    });
    firmware.on_in(0x88, [log, &state](const Request& r, std::span<uint8_t> reply,
                                       uint32_t& moved) {
        state.prints.push_back({r.request, r.value, r.index});
        // Only a zero status prints, yet the request is recorded and answered either way. An empty
        // reply buffer still succeeds, with nothing moved.
        if (state.print_status == 0) log->printed.push_back(Lv800Printed(state, r));
        moved = 0;
        if (!reply.empty()) {
            reply[0] = state.print_status;
            moved = 1;
        }
        return true;
    });
    return log;
}

std::span<const uint8_t> RomPrintImage(const CommandSetFirmware& firmware, size_t bytes) {
    const auto& flash = firmware.state.memory.flash;
    // This is a view into the firmware's flash, not a copy: it shows later programming and must
    // not outlive the firmware. `bytes` may be at most 0x90000, the flash left above the image's
    // address.
    return std::span<const uint8_t>(flash).subspan(kRomPrintAddress, bytes);
}

}  // namespace tolmarix::sim
