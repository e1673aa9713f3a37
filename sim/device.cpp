/*
 * Models the host-visible side of one simulated scanner: a byte stream in each direction per pipe,
 * plus the raw descriptor and pipe configuration blocks. Input enters through queue and leaves
 * through take, with a read offset (head) marking what has been consumed so that a read need not
 * shift the buffer. What the host sends is appended by record_write and stays readable through
 * written until it is cleared. Calls that change a pipe create it on demand, while const queries
 * treat an unknown index as an empty pipe.
 */
#include "sim/device.h"

#include <algorithm>
#include <cstring>

namespace tolmarix::sim {
namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// written returns a reference, so an index without a pipe needs an empty vector that outlives the
// call.
const std::vector<uint8_t> kNothing;

}  // namespace

// spec_ is declared before pipes_, so it is already filled when pipes_ takes its size; the
// parameter itself has been moved from by then.
Device::Device(Bus& bus, int number, DeviceSpec spec)
    : bus_(bus), number_(number), spec_(std::move(spec)), pipes_(spec_.pipes.size()) {}

void Device::set_model(std::shared_ptr<FirmwareModel> model) {
    model_ = std::move(model);
    // A null model just removes the current one, so there is nothing to attach.
    if (model_) model_->attach(this);
}

// Negative indexes fall back to pipe 0. Growing the list can move its elements, so a reference
// from an earlier call must not be kept across a call with a larger index.
Device::Pipe& Device::pipe(int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= pipes_.size()) pipes_.resize(index + 1);
    return pipes_[index];
}

const Device::Pipe* Device::find_pipe(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= pipes_.size()) return nullptr;
    return &pipes_[index];
}

void Device::queue(int index, std::span<const uint8_t> bytes) {
    Pipe& p = pipe(index);
    // Drop what was already read before growing, so long streams do not pile up.
    if (p.head > 0 && p.head * 2 >= p.in.size()) {
        // With head at 600 of 1000 bytes, the 600 read bytes go and the 400 unread ones move to
        // the front, so head must restart at 0.
        p.in.erase(p.in.begin(), p.in.begin() + static_cast<std::ptrdiff_t>(p.head));
        p.head = 0;
    }
    p.in.insert(p.in.end(), bytes.begin(), bytes.end());
}

size_t Device::queued(int index) const {
    const Pipe* p = find_pipe(index);
    return p ? p->in.size() - p->head : 0;
}

void Device::clear_queue(int index) {
    Pipe& p = pipe(index);
    p.in.clear();
    p.head = 0;
}

// A result of 0 means either the first pipe or no match, so callers cannot tell the two apart.
int Device::pipe_of(uint8_t address) const {
    for (size_t i = 0; i < spec_.pipes.size(); ++i)
        if (spec_.pipes[i].address == address) return static_cast<int>(i);
    return 0;
}

const std::vector<uint8_t>& Device::written(int index) const {
    const Pipe* p = find_pipe(index);
    return p ? p->out : kNothing;
}

void Device::clear_written() {
    for (auto& p : pipes_) p.out.clear();
}

uint32_t Device::take(int index, uint8_t* out, uint32_t length) {
    Pipe& p = pipe(index);
    const size_t available = p.in.size() - p.head;
    const auto n = static_cast<uint32_t>(std::min<size_t>(available, length));
    if (n) std::memcpy(out, p.in.data() + p.head, n);
    p.head += n;
    // A fully drained buffer is reset at once, which keeps head from growing across many small
    // reads.
    if (p.head == p.in.size()) {
        p.in.clear();
        p.head = 0;
    }
    return n;
}

void Device::record_write(int index, std::span<const uint8_t> bytes) {
    auto& out = pipe(index).out;
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> Device::descriptor() const {
    std::vector<uint8_t> d;
    Put16(d, spec_.vendor_id);
    Put16(d, spec_.product_id);
    Put16(d, spec_.bcd_device);
    Put16(d, spec_.language_id);
    return d;
}

std::vector<uint8_t> Device::pipe_configuration() const {
    std::vector<uint8_t> c;
    // A reported count replaces only this number; the entries below still come from the real pipe
    // list.
    Put32(c, spec_.reported_pipe_count.value_or(static_cast<uint32_t>(spec_.pipes.size())));
    // The block has eight 8-byte entries after the 4-byte count, 68 bytes whatever the number of
    // pipes. Pipes past the eighth are left out.
    for (size_t i = 0; i < 8; ++i) {
        const PipeSpec p = i < spec_.pipes.size() ? spec_.pipes[i] : PipeSpec{};
        Put16(c, p.max_packet);
        c.push_back(p.address);
        c.push_back(p.interval);
        // A default PipeSpec has the bulk type, so unused entries need an explicit 0 here.
        Put32(c, i < spec_.pipes.size() ? p.type : 0);
    }
    return c;
}

}  // namespace tolmarix::sim
