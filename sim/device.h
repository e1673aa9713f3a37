// One simulated scanner on the bus: its interface path, descriptor, pipes and firmware model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/firmware_model.h"

namespace tolmarix::sim {

class Bus;

inline constexpr uint32_t kPipeBulk = 2;

struct PipeSpec {
    uint8_t address = 0;
    uint32_t type = kPipeBulk;
    uint16_t max_packet = 512;
    uint8_t interval = 0;
};

struct DeviceSpec {
    std::string path;  // empty: a path with the scanners' vendor id, numbered by the bus
    uint16_t vendor_id = 0x5A3C;
    uint16_t product_id = 0x0001;
    uint16_t bcd_device = 0x0100;
    uint16_t language_id = 0x0409;
    std::vector<PipeSpec> pipes = {{0x82}, {0x02}};
    std::optional<uint32_t> reported_pipe_count;  // what the configuration claims, if not the list size
};

class Device {
public:
    Device(Bus& bus, int number, DeviceSpec spec);

    const std::string& path() const { return spec_.path; }
    const DeviceSpec& spec() const { return spec_; }
    int number() const { return number_; }
    Bus& bus() { return bus_; }

    void set_model(std::shared_ptr<FirmwareModel> model);
    FirmwareModel* model() const { return model_.get(); }

    // Bytes for the host to read from a pipe (by index), and what is still queued there.
    void queue(int pipe, std::span<const uint8_t> bytes);
    size_t queued(int pipe) const;
    void clear_queue(int pipe);
    // The pipe index of an endpoint address (the first pipe with it), or 0.
    int pipe_of(uint8_t address) const;
    // Conveniences for the pipes at 0x82 and 0x02.
    void queue_in(std::span<const uint8_t> bytes) { queue(pipe_of(0x82), bytes); }
    const std::vector<uint8_t>& written(int pipe) const;
    const std::vector<uint8_t>& written_out() const { return written(pipe_of(0x02)); }
    void clear_written();

    // Unplugged, the device leaves the interface list and every operation on it fails.
    void unplug() { present_ = false; }
    void replug() { present_ = true; }
    bool present() const { return present_; }

    // Used by the bus.
    uint32_t take(int pipe, uint8_t* out, uint32_t length);
    void record_write(int pipe, std::span<const uint8_t> bytes);
    std::vector<uint8_t> descriptor() const;
    std::vector<uint8_t> pipe_configuration() const;
    int pipe_count() const { return static_cast<int>(spec_.pipes.size()); }

private:
    struct Pipe {
        std::vector<uint8_t> in;
        size_t head = 0;
        std::vector<uint8_t> out;
    };
    Pipe& pipe(int index);
    const Pipe* find_pipe(int index) const;

    Bus& bus_;
    int number_;
    DeviceSpec spec_;
    std::shared_ptr<FirmwareModel> model_;
    std::vector<Pipe> pipes_;
    bool present_ = true;
};

}  // namespace tolmarix::sim
