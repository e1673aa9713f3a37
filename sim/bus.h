// The simulated bus: a platform whose devices run firmware models, with a virtual clock, a
// transcript of everything the library did, and faults on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/device.h"
#include "sim/fault.h"
#include "sim/transcript.h"
#include "tolmarix_platform.h"

namespace tolmarix::sim {

class Bus {
public:
    Bus();
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Devices in enumeration order.
    Device& add_device(DeviceSpec spec = {});
    // An interface whose path cannot be fetched (the platform answers -1 for it).
    void add_unreadable_interface();
    Device& device(int number) { return *devices_.at(number); }
    int device_count() const { return static_cast<int>(devices_.size()); }

    // The platform table over this bus, and installing it in the library.
    tolmarix_platform platform();
    bool install();
    void uninstall();

    // The in-use marker as another process holds it.
    void hold_marker_elsewhere(const std::string& name, bool held = true);
    // Markers this process holds by name, counted.
    int markers_held(const std::string& name) const;

    // Virtual clock: sleeps advance it at once.
    uint32_t now_ms() const { return now_ms_; }
    void advance(uint32_t ms);

    const std::vector<Event>& transcript() const { return transcript_; }
    std::vector<Event> events(Op op) const;
    // The vendor requests, in order.
    std::vector<Request> requests() const;
    void clear_transcript() { transcript_.clear(); }
    // How often the interface list was read (each presence test reads it).
    uint64_t enumerations() const { return enumerations_; }

    void inject(Fault fault);
    void clear_faults() { faults_.clear(); }

    // Called whenever the library touches the bus: as each event is recorded (before its outcome
    // is known) and at each read of the interface list. Empty: none.
    void watch(std::function<void()> observer) { observer_ = std::move(observer); }

    // Handles the library holds open now.
    int open_handles() const;

    // The platform entries, used through the table.
    int device_path(uint32_t index, char* path, size_t size);
    void* open(const char* name, int access);
    void close(void* handle);
    int device_descriptor(void* device, uint8_t* out);
    int pipe_configuration(void* device, uint8_t* out);
    int control(void* device, uint8_t request_type, uint8_t request, uint16_t value,
                uint16_t index, void* data, uint16_t length, uint32_t* moved);
    int read(void* pipe, void* data, uint32_t length, uint32_t* moved);
    int write(void* pipe, const void* data, uint32_t length, uint32_t* moved);
    int marker_create(const char* name, void** marker);
    void marker_close(void* marker);
    void sleep(uint32_t ms);

private:
    struct Handle {
        Device* device = nullptr;
        int pipe = -1;  // -1: the control channel
        int access = 0;
        bool open = true;
    };
    struct Marker {
        std::string name;
        bool open = true;
    };
    struct ArmedFault {
        Fault fault;
        int seen = 0;
    };
    struct Interface {
        Device* device = nullptr;  // null: unreadable
    };

    Handle* live(void* handle, Op op);
    // The fault that hits this operation, if any.
    const Fault* hit(Op op, int device, std::optional<bool> in, std::optional<uint8_t> request,
                     int pipe);
    // The fault that hits this operation on `device`, an unplug carried out: null when none.
    const Fault* hit_on(Device& device, Op op, std::optional<bool> in,
                        std::optional<uint8_t> request, int pipe);
    Event& record(Event event);

    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<Interface> interfaces_;
    std::vector<std::unique_ptr<Handle>> handles_;
    std::vector<std::unique_ptr<Marker>> markers_;
    std::set<std::string> held_elsewhere_;
    std::vector<Event> transcript_;
    std::vector<ArmedFault> faults_;
    std::function<void()> observer_;
    uint32_t now_ms_ = 0;
    uint64_t enumerations_ = 0;
    bool installed_ = false;
};

}  // namespace tolmarix::sim
