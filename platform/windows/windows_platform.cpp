// The Windows platform table: SetupAPI for the interface search, the still-image driver's device
// I/O, the named mutex and the system clock.
#include "platform/os_platform.h"
#include "platform/windows/clock.h"
#include "platform/windows/device_io.h"
#include "platform/windows/interface_search.h"
#include "platform/windows/marker.h"

namespace tolmarix {

// Each entry is a lambda without captures, so it converts to the plain function pointer the table
// holds. It drops the context argument, which the Windows functions do not take, and forwards the
// others in their order.
tolmarix_platform OsPlatform() {
    namespace wp = windows_platform;
    // Value-initialised, so an entry not assigned below would be null rather than indeterminate.
    tolmarix_platform p{};
    // No object stands behind this table; the simulated bus, in contrast, passes itself here.
    p.context = nullptr;
    p.device_path = [](void*, uint32_t i, char* path, size_t size) {
        return wp::DevicePath(i, path, size);
    };
    p.open = [](void*, const char* name, int access) { return wp::Open(name, access); };
    p.close = [](void*, void* handle) { wp::Close(handle); };
    p.device_descriptor = [](void*, void* d, uint8_t* out) { return wp::DeviceDescriptor(d, out); };
    p.pipe_configuration = [](void*, void* d, uint8_t* out) {
        return wp::PipeConfiguration(d, out);
    };
    p.control = [](void*, void* d, uint8_t type, uint8_t request, uint16_t value, uint16_t index,
                   void* data, uint16_t length, uint32_t* moved) {
        return wp::Control(d, type, request, value, index, data, length, moved);
    };
    p.read = [](void*, void* pipe, void* data, uint32_t length, uint32_t* moved) {
        return wp::Read(pipe, data, length, moved);
    };
    p.write = [](void*, void* pipe, const void* data, uint32_t length, uint32_t* moved) {
        return wp::Write(pipe, data, length, moved);
    };
    // The result tells a new marker from an existing one, and both hand back a handle that must go
    // to marker_close.
    p.marker_create = [](void*, const char* name, void** marker) {
        return wp::MarkerCreate(name, marker);
    };
    p.marker_close = [](void*, void* marker) { wp::MarkerClose(marker); };
    p.sleep_ms = [](void*, uint32_t ms) { wp::SleepMs(ms); };
    p.tick_ms = [](void*) { return wp::TickMs(); };
    return p;
}

}  // namespace tolmarix
