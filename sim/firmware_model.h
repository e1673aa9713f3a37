// The interface between the simulated bus and a model of a scanner's firmware.
//
// Requests are keyed by direction and code together: several codes mean different things IN and
// OUT. A request that no handler takes fails like a stall.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

#include "sim/transcript.h"

namespace tolmarix::sim {

class Device;

class FirmwareModel {
public:
    // IN: write up to reply.size() bytes and set moved (a short reply is allowed).
    using InHandler =
        std::function<bool(const Request& request, std::span<uint8_t> reply, uint32_t& moved)>;
    using OutHandler = std::function<bool(const Request& request)>;

    virtual ~FirmwareModel() = default;

    // The bus calls these; the defaults dispatch to the handlers registered below.
    virtual bool control(const Request& request, std::span<uint8_t> reply, uint32_t& moved);
    // Bytes the host wrote to a pipe; false fails the write. The default accepts them.
    virtual bool write(int pipe, std::span<const uint8_t> data);
    // The host is about to read `length` bytes from a pipe holding `queued` bytes; a model may
    // queue what it produces on demand.
    virtual void before_read(int pipe, uint32_t length, size_t queued);
    // Virtual time moved on to now_ms.
    virtual void time_passed(uint32_t now_ms);

    void on_in(uint8_t code, InHandler handler);
    void on_out(uint8_t code, OutHandler handler);
    void forget_in(uint8_t code);
    void forget_out(uint8_t code);

    // Set by the bus when the model is attached to a device.
    Device* device() const { return device_; }
    void attach(Device* device) { device_ = device; }

private:
    std::unordered_map<uint8_t, InHandler> in_;
    std::unordered_map<uint8_t, OutHandler> out_;
    Device* device_ = nullptr;
};

}  // namespace tolmarix::sim
