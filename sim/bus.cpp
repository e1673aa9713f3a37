/*
 * Emulates a platform table in memory, with simulated devices, a simulated clock and faults
 * injected on request. The table's functions find the Bus through the context pointer and call the
 * method of the same purpose. A transfer first looks up its handle and records an event, then
 * checks the handle and device, consults the faults and finally reaches the device's model or
 * queues. Because recording comes first, refused operations appear in the transcript too. Time
 * moves only through advance, which sleep also uses, so no call really waits.
 */
#include "sim/bus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace tolmarix::sim {
namespace {

bool SameText(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values, hence the casts to unsigned char.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// A path in the shape Windows gives: ids 0x1234 and 0x0001 with number 0 contain
// "vid_1234&pid_0001#sim0". The number keeps two devices of one model apart.
std::string DefaultPath(const DeviceSpec& spec, int number) {
    char path[160];
    std::snprintf(path, sizeof path,
                  "\\\\?\\usb#vid_%04x&pid_%04x#sim%d#{6bdd1fc6-810f-11d0-bec7-08002be2092f}",
                  spec.vendor_id, spec.product_id, number);
    return path;
}

Bus* Of(void* context) { return static_cast<Bus*>(context); }

}  // namespace

Bus::Bus() = default;

// The installed table points at this object, so it must be taken out before the object goes away.
Bus::~Bus() {
    if (installed_) uninstall();
}

// The device's number is its position in devices_, from 0. Each device is allocated on its own, so
// the returned reference stays good when more are added.
Device& Bus::add_device(DeviceSpec spec) {
    const int number = static_cast<int>(devices_.size());
    if (spec.path.empty()) spec.path = DefaultPath(spec, number);
    devices_.push_back(std::make_unique<Device>(*this, number, std::move(spec)));
    interfaces_.push_back({devices_.back().get()});
    return *devices_.back();
}

// A null device marks an interface that takes up an index in the search but whose path cannot be
// fetched.
void Bus::add_unreadable_interface() { interfaces_.push_back({nullptr}); }

tolmarix_platform Bus::platform() {
    tolmarix_platform p{};
    // The table holds the address of this Bus, which must neither move nor be destroyed while the
    // table is in use.
    p.context = this;
    p.device_path = [](void* c, uint32_t i, char* path, size_t size) {
        return Of(c)->device_path(i, path, size);
    };
    p.open = [](void* c, const char* name, int access) { return Of(c)->open(name, access); };
    p.close = [](void* c, void* handle) { Of(c)->close(handle); };
    p.device_descriptor = [](void* c, void* d, uint8_t* out) {
        return Of(c)->device_descriptor(d, out);
    };
    p.pipe_configuration = [](void* c, void* d, uint8_t* out) {
        return Of(c)->pipe_configuration(d, out);
    };
    p.control = [](void* c, void* d, uint8_t type, uint8_t request, uint16_t value,
                   uint16_t index, void* data, uint16_t length, uint32_t* moved) {
        return Of(c)->control(d, type, request, value, index, data, length, moved);
    };
    p.read = [](void* c, void* pipe, void* data, uint32_t length, uint32_t* moved) {
        return Of(c)->read(pipe, data, length, moved);
    };
    p.write = [](void* c, void* pipe, const void* data, uint32_t length, uint32_t* moved) {
        return Of(c)->write(pipe, data, length, moved);
    };
    p.marker_create = [](void* c, const char* name, void** marker) {
        return Of(c)->marker_create(name, marker);
    };
    p.marker_close = [](void* c, void* marker) { Of(c)->marker_close(marker); };
    p.sleep_ms = [](void* c, uint32_t ms) { Of(c)->sleep(ms); };
    p.tick_ms = [](void* c) { return Of(c)->now_ms(); };
    return p;
}

bool Bus::install() {
    const tolmarix_platform table = platform();
    installed_ = tolmarix_set_platform(&table) == 1;
    return installed_;
}

void Bus::uninstall() {
    // If the call is refused, installed_ stays set and the destructor tries again.
    if (tolmarix_set_platform(nullptr) == 1) installed_ = false;
}

void Bus::hold_marker_elsewhere(const std::string& name, bool held) {
    if (held)
        held_elsewhere_.insert(name);
    else
        held_elsewhere_.erase(name);
}

// Counts only markers made through this bus; those held elsewhere are kept in a separate set.
int Bus::markers_held(const std::string& name) const {
    return static_cast<int>(std::count_if(markers_.begin(), markers_.end(), [&](const auto& m) {
        return m->open && m->name == name;
    }));
}

void Bus::advance(uint32_t ms) {
    now_ms_ += ms;
    // Models receive the new absolute time, not the step, and hear of one large step just once.
    for (auto& d : devices_)
        if (d->model()) d->model()->time_passed(now_ms_);
}

std::vector<Event> Bus::events(Op op) const {
    std::vector<Event> out;
    for (const auto& e : transcript_)
        if (e.op == op) out.push_back(e);
    return out;
}

// Control requests in the order issued, including those that failed.
std::vector<Request> Bus::requests() const {
    std::vector<Request> out;
    for (const auto& e : transcript_)
        if (e.op == Op::Control) out.push_back(e.request);
    return out;
}

// The count starts at 0, so only operations after the injection are counted.
void Bus::inject(Fault fault) { faults_.push_back({fault, 0}); }

int Bus::open_handles() const {
    return static_cast<int>(std::count_if(handles_.begin(), handles_.end(),
                                          [](const auto& h) { return h->open; }));
}

// The event is stamped and stored before the observer runs, so the observer can find it in the
// transcript. Callers such as open and read fill in the outcome only afterwards.
Event& Bus::record(Event event) {
    event.at_ms = now_ms_;
    transcript_.push_back(std::move(event));
    if (observer_) observer_();
    return transcript_.back();
}

const Fault* Bus::hit(Op op, int device, std::optional<bool> in, std::optional<uint8_t> request,
                      int pipe) {
    // Every matching fault counts the operation; the first one due hits it.
    const Fault* due = nullptr;
    for (auto& armed : faults_) {
        const FaultMatch& m = armed.fault.match;
        if (m.op != op) continue;
        // An operation that passes no direction does not match a fault that asks for one; the
        // request code works the same way.
        if (m.in && in != m.in) continue;
        if (m.request && request != m.request) continue;
        if (m.pipe && *m.pipe != pipe) continue;
        if (m.device && *m.device != device) continue;
        ++armed.seen;
        // With nth 2 and times 3, the matching operations 2, 3 and 4 are hit. When several faults
        // are due at once, the one injected first wins, but the others have still counted the
        // operation.
        if (!due && armed.seen >= armed.fault.nth &&
            armed.seen < armed.fault.nth + armed.fault.times)
            due = &armed.fault;
    }
    return due;
}

const Fault* Bus::hit_on(Device& device, Op op, std::optional<bool> in,
                         std::optional<uint8_t> request, int pipe) {
    const Fault* fault = hit(op, device.number(), in, request, pipe);
    // The device is unplugged here, before the caller sees the fault, so later operations find it
    // absent.
    if (fault && fault->action == FaultAction::Unplug) device.unplug();
    return fault;
}

// The pointer is only compared, never followed, so an unknown one just gives null. Closed handles
// stay in the list, which keeps their addresses from being used again for a new handle.
Bus::Handle* Bus::live(void* handle, Op) {
    auto it = std::find_if(handles_.begin(), handles_.end(),
                           [&](const auto& h) { return h.get() == handle; });
    if (it == handles_.end() || !(*it)->open) return nullptr;
    return it->get();
}

int Bus::device_path(uint32_t index, char* path, size_t size) {
    ++enumerations_;
    if (observer_) observer_();
    uint32_t seen = 0;
    for (const auto& interface : interfaces_) {
        // Absent devices take no index: with the second of three unplugged, index 1 is the third.
        if (interface.device && !interface.device->present()) continue;
        if (seen++ != index) continue;
        if (!interface.device) return -1;
        const std::string& p = interface.device->path();
        // The terminating zero needs room too: a path of 10 characters takes 11 bytes.
        if (p.size() + 1 > size) return -1;
        std::memcpy(path, p.c_str(), p.size() + 1);
        return 1;
    }
    return 0;
}

void* Bus::open(const char* name, int access) {
    const std::string text = name ? name : "";
    std::string devicePart = text;
    // -1 stands for the device's own channel; pipes count from 0.
    int pipe = -1;
    const size_t slash = text.rfind('\\');
    // Only digits after the last backslash make a pipe name: a device path followed by "\3" is
    // pipe 3. A default device path also contains backslashes, but text with letters follows the
    // last one, so it stays whole.
    if (slash != std::string::npos && slash + 1 < text.size() &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(slash) + 1, text.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        devicePart = text.substr(0, slash);
        pipe = std::atoi(text.c_str() + slash + 1);
    }
    Device* device = nullptr;
    // Unplugged devices cannot be opened. If two present devices share a path, the one added last
    // is taken.
    for (auto& d : devices_)
        if (d->present() && SameText(d->path(), devicePart)) device = d.get();
    Event& e = record({.op = Op::Open, .device = device ? device->number() : -1, .pipe = pipe,
                       .name = text});
    if (!device) return nullptr;
    if (pipe >= device->pipe_count()) return nullptr;
    // Whatever its action, a fault that is due makes the open fail.
    if (hit_on(*device, Op::Open, std::nullopt, std::nullopt, pipe)) return nullptr;
    // Opened without sharing: a second open of the same channel fails.
    for (const auto& h : handles_)
        if (h->open && h->device == device && h->pipe == pipe) return nullptr;
    handles_.push_back(std::make_unique<Handle>(Handle{device, pipe, access, true}));
    e.ok = true;
    return handles_.back().get();
}

void Bus::close(void* handle) {
    Handle* h = live(handle, Op::Close);
    record({.op = Op::Close, .device = h ? h->device->number() : -1, .pipe = h ? h->pipe : -1,
            .ok = h != nullptr});
    // The handle is only marked closed, which frees its channel for another open. A second close
    // finds no live handle and is recorded as not ok.
    if (h) h->open = false;
}

int Bus::device_descriptor(void* handle, uint8_t* out) {
    Handle* h = live(handle, Op::Descriptor);
    Event& e = record({.op = Op::Descriptor, .device = h ? h->device->number() : -1});
    // The descriptor is answered only on the device's own channel, and an open handle does not
    // outlast an unplugging.
    if (!h || h->pipe != -1 || !h->device->present()) return 0;
    if (hit_on(*h->device, Op::Descriptor, std::nullopt, std::nullopt, -1)) return 0;
    const auto d = h->device->descriptor();
    std::memcpy(out, d.data(), 8);
    e.ok = true;
    return 1;
}

int Bus::pipe_configuration(void* handle, uint8_t* out) {
    Handle* h = live(handle, Op::PipeConfiguration);
    Event& e = record({.op = Op::PipeConfiguration, .device = h ? h->device->number() : -1});
    if (!h || h->pipe != -1 || !h->device->present()) return 0;
    if (hit_on(*h->device, Op::PipeConfiguration, std::nullopt, std::nullopt, -1)) return 0;
    const auto c = h->device->pipe_configuration();
    std::memcpy(out, c.data(), 68);
    e.ok = true;
    return 1;
}

int Bus::control(void* handle, uint8_t request_type, uint8_t request, uint16_t value,
                 uint16_t index, void* data, uint16_t length, uint32_t* moved) {
    *moved = 0;
    Handle* h = live(handle, Op::Control);
    const Request r{request_type, request, value, index, length};
    // The position is kept instead of a reference, so the event can still be found if the model's
    // code adds others before the outcome is written.
    const size_t at = transcript_.size();
    record({.op = Op::Control, .device = h ? h->device->number() : -1, .request = r});
    if (!h || h->pipe != -1 || !h->device->present() || !h->device->model()) return 0;
    const Fault* fault = hit_on(*h->device, Op::Control, r.in(), request, -1);
    // The model never sees a request that fails this way. Other actions let it run and then limit
    // the count.
    if (fault && (fault->action == FaultAction::Fail || fault->action == FaultAction::Unplug))
        return 0;
    std::span<uint8_t> reply(static_cast<uint8_t*>(data), data ? length : 0);
    uint32_t got = 0;
    const bool ok = h->device->model()->control(r, reply, got);
    // The model's count is capped to the buffer, and a null buffer counts as empty. If the model
    // reports 8 bytes and the fault allows 3, 3 are reported as moved.
    got = std::min<uint32_t>(got, static_cast<uint32_t>(reply.size()));
    if (fault) got = std::min(got, fault->bytes);
    Event& after = transcript_[at];
    after.moved = got;
    if (r.in()) after.data.assign(reply.begin(), reply.begin() + got);
    // A partial failure returns 0 but still reports the bytes moved.
    after.ok = ok && !(fault && fault->action == FaultAction::PartialFail);
    *moved = got;
    return after.ok ? 1 : 0;
}

int Bus::read(void* handle, void* data, uint32_t length, uint32_t* moved) {
    *moved = 0;
    Handle* h = live(handle, Op::Read);
    const int number = h ? h->device->number() : -1;
    const size_t at = transcript_.size();
    record({.op = Op::Read, .device = number, .pipe = h ? h->pipe : -1, .length = length});
    if (!h || h->pipe < 0 || !(h->access & TOLMARIX_ACCESS_READ) || !h->device->present())
        return 0;
    const Fault* fault = hit_on(*h->device, Op::Read, std::nullopt, std::nullopt, h->pipe);
    if (fault && (fault->action == FaultAction::Fail || fault->action == FaultAction::Unplug))
        return 0;
    // The model is told how much is queued just before the read, which gives it the chance to
    // supply data on demand.
    if (h->device->model())
        h->device->model()->before_read(h->pipe, length, h->device->queued(h->pipe));
    // An empty pipe fails at once where a real one would wait; a read of length 0 goes on. The
    // fault has already counted this attempt.
    if (length > 0 && h->device->queued(h->pipe) == 0) return 0;  // never blocks
    uint32_t want = length;
    // Limiting the request, not the result, leaves the bytes beyond the fault's limit untaken.
    if (fault) want = std::min(want, fault->bytes);
    const uint32_t got = h->device->take(h->pipe, static_cast<uint8_t*>(data), want);
    Event& e = transcript_[at];
    e.moved = got;
    e.ok = !(fault && fault->action == FaultAction::PartialFail);
    *moved = got;
    return e.ok ? 1 : 0;
}

int Bus::write(void* handle, const void* data, uint32_t length, uint32_t* moved) {
    *moved = 0;
    Handle* h = live(handle, Op::Write);
    const int number = h ? h->device->number() : -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t at = transcript_.size();
    record({.op = Op::Write, .device = number, .pipe = h ? h->pipe : -1, .length = length});
    if (!h || h->pipe < 0 || !(h->access & TOLMARIX_ACCESS_WRITE) || !h->device->present())
        return 0;
    const Fault* fault = hit_on(*h->device, Op::Write, std::nullopt, std::nullopt, h->pipe);
    if (fault && (fault->action == FaultAction::Fail || fault->action == FaultAction::Unplug))
        return 0;
    uint32_t n = length;
    if (fault) n = std::min(n, fault->bytes);
    const std::span<const uint8_t> sent(bytes, n);
    // The model gets only the bytes the fault lets through; a device without a model accepts them
    // all.
    bool ok = !h->device->model() || h->device->model()->write(h->pipe, sent);
    // Done before the partial failure is applied, so bytes that the model accepted are kept
    // although the caller sees an error.
    if (ok) h->device->record_write(h->pipe, sent);
    if (fault && fault->action == FaultAction::PartialFail) ok = false;
    Event& e = transcript_[at];
    e.data.assign(sent.begin(), sent.end());
    // A write refused by the model reports 0 bytes, a partial failure reports n. With length 10
    // and a limit of 4, the partial failure returns 0 with 4 moved.
    e.moved = ok || (fault && fault->action == FaultAction::PartialFail) ? n : 0;
    e.ok = ok;
    *moved = e.moved;
    return ok ? 1 : 0;
}

int Bus::marker_create(const char* name, void** marker) {
    *marker = nullptr;
    const std::string text = name ? name : "";
    Event& e = record({.op = Op::MarkerCreate, .name = text});
    // Markers belong to no device, so a fault that names a device number from 0 up does not match
    // here.
    if (hit(Op::MarkerCreate, -1, std::nullopt, std::nullopt, -1)) return TOLMARIX_MARKER_FAILED;
    // Must be worked out before the new marker is added, or it would find itself and never report
    // a fresh one.
    const bool exists = held_elsewhere_.count(text) > 0 || markers_held(text) > 0;
    markers_.push_back(std::make_unique<Marker>(Marker{text, true}));
    *marker = markers_.back().get();
    // An existing marker also counts as success: the caller gets a handle of its own, which holds
    // the name until closed.
    e.ok = true;
    return exists ? TOLMARIX_MARKER_EXISTS : TOLMARIX_MARKER_CREATED;
}

void Bus::marker_close(void* marker) {
    // A null, unknown or already closed marker is not found; the attempt is recorded as not ok and
    // changes nothing.
    auto it = std::find_if(markers_.begin(), markers_.end(),
                           [&](const auto& m) { return m.get() == marker && m->open; });
    record({.op = Op::MarkerClose, .ok = it != markers_.end(),
            .name = it != markers_.end() ? (*it)->name : ""});
    if (it != markers_.end()) (*it)->open = false;
}

void Bus::sleep(uint32_t ms) {
    // Recorded before the clock moves, so the event carries the time at which the sleep began.
    record({.op = Op::Sleep, .length = ms, .ok = true});
    advance(ms);
}

}  // namespace tolmarix::sim
