/*
 * Routes control requests to handlers held in two tables, one for each direction, keyed by request
 * code. A missing handler fails the request; otherwise the handler's own result is returned.
 */
#include "sim/firmware_model.h"

namespace tolmarix::sim {

bool FirmwareModel::control(const Request& request, std::span<uint8_t> reply, uint32_t& moved) {
    // Cleared first, so that a request with no handler, or an OUT request, reports zero bytes
    // moved.
    moved = 0;
    if (request.in()) {
        auto it = in_.find(request.request);
        return it != in_.end() && it->second(request, reply, moved);
    }
    auto it = out_.find(request.request);
    return it != out_.end() && it->second(request);
}

bool FirmwareModel::write(int, std::span<const uint8_t>) { return true; }
void FirmwareModel::before_read(int, uint32_t, size_t) {}
void FirmwareModel::time_passed(uint32_t) {}

// Registering a code again replaces its earlier handler.
void FirmwareModel::on_in(uint8_t code, InHandler handler) { in_[code] = std::move(handler); }
void FirmwareModel::on_out(uint8_t code, OutHandler handler) { out_[code] = std::move(handler); }
void FirmwareModel::forget_in(uint8_t code) { in_.erase(code); }
void FirmwareModel::forget_out(uint8_t code) { out_.erase(code); }

}  // namespace tolmarix::sim
