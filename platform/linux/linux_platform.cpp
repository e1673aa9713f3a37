// The Linux platform table: the USB transport, the in-use marker and the steady clock.
#include "platform/linux/clock.h"
#include "platform/linux/marker.h"
#include "platform/linux/transport.h"
#include "platform/os_platform.h"

namespace tolmarix {

// Builds the table by value. Each entry is a lambda without captures, so it converts to the plain
// function pointer its field needs; it drops the context argument and passes the rest on
// unchanged.
tolmarix_platform OsPlatform() {
    namespace lp = linux_platform;
    // Value-initialised, so an entry left unassigned below would be a null pointer, not garbage.
    tolmarix_platform p{};
    // No entry reads the context: the open handles live in a list inside the transport.
    p.context = nullptr;
    p.device_path = [](void*, uint32_t i, char* path, size_t size) {
        return lp::DevicePath(i, path, size);
    };
    // The pointer returned here is what close and the transfer entries later receive, and the
    // transport looks it up again on each call.
    p.open = [](void*, const char* name, int access) { return lp::Open(name, access); };
    p.close = [](void*, void* handle) { lp::Close(handle); };
    p.device_descriptor = [](void*, void* d, uint8_t* out) { return lp::DeviceDescriptor(d, out); };
    p.pipe_configuration = [](void*, void* d, uint8_t* out) {
        return lp::PipeConfiguration(d, out);
    };
    p.control = [](void*, void* d, uint8_t type, uint8_t request, uint16_t value, uint16_t index,
                   void* data, uint16_t length, uint32_t* moved) {
        return lp::Control(d, type, request, value, index, data, length, moved);
    };
    p.read = [](void*, void* pipe, void* data, uint32_t length, uint32_t* moved) {
        return lp::Read(pipe, data, length, moved);
    };
    p.write = [](void*, void* pipe, const void* data, uint32_t length, uint32_t* moved) {
        return lp::Write(pipe, data, length, moved);
    };
    p.marker_create = [](void*, const char* name, void** marker) {
        return lp::MarkerCreate(name, marker);
    };
    p.marker_close = [](void*, void* marker) { lp::MarkerClose(marker); };
    p.sleep_ms = [](void*, uint32_t ms) { lp::SleepMs(ms); };
    p.tick_ms = [](void*) { return lp::TickMs(); };
    return p;
}

}  // namespace tolmarix
