/*
 * Replaces request 0x88 on a firmware with handlers that record each request in the state and log
 * what was printed. Both directions build the log entry through one helper, which copies the
 * raster and settings at that moment, so later buffer loads do not alter it. The handlers and the
 * caller share the log.
 */
#include "sim/firmware/lv800_print_head.h"

namespace tolmarix::sim {
namespace {

constexpr uint32_t kSensorBits = 3;
constexpr int kRomPrintBuffer = 1;
constexpr int kRamPrintBuffer = 2;

PrintedImage Printed(const FirmwareState& state, const Request& r) {
    PrintedImage p;
    // Just the low byte selects the image, so wValue 0x0100 still means image 0.
    p.image = static_cast<uint8_t>(r.value);
    p.steps = r.index;
    p.density = state.density;
    p.geometry = state.print_geometry;
    // One clear bit is enough: a status of 1 counts as a sheet, 3 does not.
    p.sheet = (state.status & kSensorBits) != kSensorBits;
    p.raster = state.memory.buffer[p.image == 0 ? kRomPrintBuffer : kRamPrintBuffer];
    return p;
}

}  // namespace

std::shared_ptr<PrintHeadLog> AttachLv800PrintHead(CommandSetFirmware& firmware) {
    auto log = std::make_shared<PrintHeadLog>();
    FirmwareState& state = firmware.state;
    firmware.on_out(0x88, [log, &state](const Request& r) {
        state.prints.push_back({r.request, r.value, r.index});
        log->printed.push_back(Printed(state, r));
        return true;
    });
    firmware.on_in(0x88, [log, &state](const Request& r, std::span<uint8_t> reply,
                                       uint32_t& moved) {
        state.prints.push_back({r.request, r.value, r.index});
        // A request that finds a nonzero status is still recorded in state.prints but adds no
        // printed image.
        if (state.print_status == 0) log->printed.push_back(Printed(state, r));
        moved = 0;
        if (!reply.empty()) {
            reply[0] = state.print_status;
            moved = 1;
        }
        return true;
    });
    return log;
}

}  // namespace tolmarix::sim
