/*
 * Turns a simulated device into a umockdev description plus an ioctl handler that plays the
 * kernel's part of usbfs. add() opens the bus handles, registers the description and attaches the
 * handler; after that a client's ioctl enters through OnIoctl and is answered by Emulated::ioctl
 * under the device's lock. A submitted transfer runs at once on the bus and queues in done until
 * it is reaped, or goes to held when an empty read has to wait. Discarding and unplugging move
 * held transfers to done, so the client learns of their end through the same reap path.
 */
#include "sim/usb_emulation/usb_emulator.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace tolmarix::sim {
namespace {

constexpr char kDriverName[] = "scanner";
constexpr uint8_t kGetDescriptor = 6;
constexpr uint8_t kStringDescriptor = 3;

// USB descriptors are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Device descriptor, then the one configuration with every interface and endpoint.
std::vector<uint8_t> UsbDescriptors(const DeviceSpec& device, const EmulatedUsbSpec& spec) {
    // The device's own pipes go on the last interface, which gives it the number add() stores in
    // served: with two interfaces before it, it is interface 2.
    std::vector<std::vector<PipeSpec>> interfaces;
    for (const auto& i : spec.interfaces_before) interfaces.push_back(i.endpoints);
    interfaces.push_back(device.pipes);

    std::vector<uint8_t> out = {18, 1, 0x00, 0x02, 0, 0, 0, 64};
    Put16(out, device.vendor_id);
    Put16(out, device.product_id);
    Put16(out, device.bcd_device);
    // The string indexes are 1 and 2, or 0 for no string. These four bytes complete the 18
    // announced in the first byte: 8 + 3 * 2 + 4.
    out.insert(out.end(), {uint8_t(spec.has_strings ? 1 : 0), uint8_t(spec.has_strings ? 2 : 0),
                           0, 1});
    // The configuration's total length covers its own 9 bytes, 9 for each interface and 7 for each
    // endpoint. One interface with three endpoints gives 9 + 9 + 21 = 39. It has to match what the
    // loop below appends, because a reader uses it to find the end of the configuration.
    size_t total = 9;
    for (const auto& i : interfaces) total += 9 + 7 * i.size();
    out.insert(out.end(), {9, 2});
    Put16(out, static_cast<uint16_t>(total));
    out.insert(out.end(), {uint8_t(interfaces.size()), 1, 0, 0x80, 50});
    for (size_t n = 0; n < interfaces.size(); ++n) {
        out.insert(out.end(), {9, 4, uint8_t(n), 0, uint8_t(interfaces[n].size()), 0xFF, 0, 0, 0});
        for (const auto& e : interfaces[n]) {
            // Only the two low bits of the attribute byte carry the transfer type, hence the mask.
            out.insert(out.end(), {7, 5, e.address, uint8_t(e.type & 3)});
            Put16(out, e.max_packet);
            out.push_back(e.interval);
        }
    }
    return out;
}

template <typename T>
T* As(UMockdevIoctlData* data) {
    return reinterpret_cast<T*>(data->data);
}

// The memory an ioctl's pointer argument points to, or null.
UMockdevIoctlData* Resolve(UMockdevIoctlData* data, size_t offset, size_t length) {
    // Failure shows only as a null result, as the error's text is dropped. A result that is not
    // null is a reference the caller has to release with g_object_unref or hand on to a queue.
    GError* error = nullptr;
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(data, offset, length, &error);
    if (error) g_error_free(error);
    return out;
}

// Ends the client's ioctl call. Failures pass -1 with a positive errno here, whereas the status
// inside a transfer holds a negative one.
void Complete(UMockdevIoctlClient* client, long result, int error = 0) {
    umockdev_ioctl_client_complete(client, result, error);
}

}  // namespace

struct UsbEmulator::Testbed {
    UMockdevTestbed* bed = umockdev_testbed_new();
    ~Testbed() { g_object_unref(bed); }
};

// The state of one emulated device. The lock guards the fields below it; the ones above are set in
// add() before any client can reach the handler. The signal handlers hold a plain pointer to this
// object, so it has to stay at one address until the handler is detached.
struct UsbEmulator::Emulated {
    Bus* bus = nullptr;
    Device* device = nullptr;
    EmulatedUsbSpec spec;
    std::string syspath;
    std::string devnode;
    UMockdevIoctlBase* handler = nullptr;
    void* control = nullptr;      // the bus's handles on the device
    // In the order of the device's pipe list, so the index from pipe_of selects the handle here.
    std::vector<void*> pipes;
    int served = 0;               // the interface that carries the device's pipes

    mutable std::mutex lock;
    bool present = true;
    std::vector<bool> bound;      // a kernel driver holds the interface
    int claimed = -1;
    std::deque<UMockdevIoctlData*> done;     // transfers to reap, a reference each
    std::vector<UMockdevIoctlData*> held;    // IN transfers waiting for data
    // Counts what reached submit with readable memory on a present device, including transfers
    // then refused for a bad endpoint or length.
    int submitted = 0;
    int cancelled = 0;

    ~Emulated() {
        for (auto* u : done) g_object_unref(u);
        for (auto* u : held) g_object_unref(u);
        if (handler) g_object_unref(handler);
    }

    // A negative number cast to unsigned becomes huge and fails this test too, so callers need no
    // separate check before they index bound.
    bool valid_interface(unsigned n) const { return n < bound.size(); }

    // The address includes the direction bit, so 0x81 and 0x01 are different endpoints. An address
    // that is not in the list gives -1.
    int pipe_of(uint8_t endpoint) const {
        const auto& list = device->spec().pipes;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].address == endpoint) return static_cast<int>(i);
        return -1;
    }

    // Runs a control transfer: standard requests here, vendor requests on the firmware model.
    void run_control(usbdevfs_urb& urb, uint8_t* bytes) {
        // A control buffer starts with the 8-byte setup packet, its 16-bit fields low byte first,
        // and the data stage follows. submit has already checked that the buffer holds 8 + length
        // bytes, so nothing here tests the size again.
        const uint8_t type = bytes[0], request = bytes[1];
        const uint16_t value = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
        const uint16_t index = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
        const uint16_t length = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
        uint8_t* data = bytes + 8;
        // Bits 5 and 6 of the request type tell standard requests (0) from class and vendor ones.
        if ((type & 0x60) == 0) {
            // Only the language table of the string descriptors.
            if (request == kGetDescriptor && value == (kStringDescriptor << 8) && spec.has_strings) {
                // The reply is cut to the length asked for: a request for 2 bytes gets just the
                // table's size and type, one for 255 gets the 4 bytes there are.
                const uint16_t language = device->spec().language_id;
                const uint8_t table[4] = {4, kStringDescriptor, uint8_t(language),
                                          uint8_t(language >> 8)};
                const size_t n = std::min<size_t>(length, sizeof table);
                std::memcpy(data, table, n);
                urb.actual_length = static_cast<int>(n);
                urb.status = 0;
            } else {
                // -EPIPE is how usbfs reports a stall, the way a device refuses a request it does
                // not know.
                urb.status = -EPIPE;
            }
            return;
        }
        uint32_t moved = 0;
        const bool ok = bus->control(control, type, request, value, index, length ? data : nullptr,
                                     length, &moved) == 1;
        urb.status = ok ? 0 : -EPIPE;
        // An IN transfer reports the bytes the device sent, which may be fewer than asked for. An
        // OUT transfer that succeeded reports its full length, and a failed one reports 0.
        urb.actual_length = ok ? static_cast<int>((type & 0x80) ? moved : length) : 0;
    }

    // Runs a bulk or interrupt transfer on one of the device's pipes.
    void run_pipe(usbdevfs_urb& urb, uint8_t* bytes, int pipe) {
        uint32_t moved = 0;
        const auto length = static_cast<uint32_t>(urb.buffer_length);
        const bool ok = (urb.endpoint & 0x80)
                            ? bus->read(pipes[static_cast<size_t>(pipe)], bytes, length, &moved)
                            : bus->write(pipes[static_cast<size_t>(pipe)], bytes, length, &moved);
        urb.status = ok ? 0 : -EPIPE;
        // Set on failure as well, so the client sees how much went through before the pipe failed.
        urb.actual_length = static_cast<int>(moved);
    }

    // Runs with the lock held. Each path completes the client once and either drops its reference
    // to the transfer or passes it to a queue. An ioctl error means the transfer was never queued;
    // a transfer that failed on the bus is still accepted, and its error is found in its status
    // when it is reaped.
    void submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        UMockdevIoctlData* urbData = Resolve(arg, 0, sizeof(usbdevfs_urb));
        if (!urbData) return Complete(client, -1, EFAULT);
        auto& urb = *As<usbdevfs_urb>(urbData);
        if (!present) {
            g_object_unref(urbData);
            return Complete(client, -1, ENODEV);
        }
        UMockdevIoctlData* buffer = nullptr;
        if (urb.buffer_length > 0) {
            buffer = Resolve(urbData, offsetof(usbdevfs_urb, buffer),
                             static_cast<size_t>(urb.buffer_length));
            if (!buffer) {
                g_object_unref(urbData);
                return Complete(client, -1, EFAULT);
            }
        }
        uint8_t* bytes = buffer ? buffer->data : nullptr;
        ++submitted;
        urb.status = 0;
        urb.actual_length = 0;
        bool wait = false;
        if (urb.type == USBDEVFS_URB_TYPE_CONTROL) {
            // The length test comes first because bytes is null for an empty buffer. With 8 setup
            // bytes announcing 64 bytes of data, a buffer shorter than 72 is refused, which keeps
            // run_control inside the memory.
            const int length = urb.buffer_length >= 8 ? bytes[6] | (bytes[7] << 8) : -1;
            if (length < 0 || urb.buffer_length < 8 + length) {
                if (buffer) g_object_unref(buffer);
                g_object_unref(urbData);
                return Complete(client, -1, EINVAL);
            }
            run_control(urb, bytes);
        } else if (urb.type == USBDEVFS_URB_TYPE_BULK || urb.type == USBDEVFS_URB_TYPE_INTERRUPT) {
            const int pipe = pipe_of(urb.endpoint);
            // Pipes work only while the interface that carries them is claimed. An unknown
            // endpoint gives ENOENT, a known one without the claim EINVAL.
            if (pipe < 0 || claimed != served) {
                if (buffer) g_object_unref(buffer);
                g_object_unref(urbData);
                return Complete(client, -1, pipe < 0 ? ENOENT : EINVAL);
            }
            // Decided once, at submission: data that reaches the pipe later does not wake a held
            // transfer. It leaves the list by being discarded, by unplugging or when the client
            // goes.
            wait = spec.hold_empty_reads && (urb.endpoint & 0x80) &&
                   device->queued(pipe) == 0;
            if (!wait) run_pipe(urb, bytes, pipe);
        } else {
            // Other transfer types are accepted and reaped with an error status rather than
            // refused at submission.
            urb.status = -EINVAL;
        }
        if (buffer) g_object_unref(buffer);
        (wait ? held.push_back(urbData) : done.push_back(urbData));
        Complete(client, 0);
    }

    void reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        // Transfers that ended because of an unplug are still handed out first; ENODEV appears
        // only once the queue is empty. Both reap requests come here, so an empty queue on a
        // present device gives EAGAIN in either case.
        if (done.empty()) return Complete(client, -1, present ? EAGAIN : ENODEV);
        UMockdevIoctlData* slot = Resolve(arg, 0, sizeof(void*));
        if (!slot) return Complete(client, -1, EFAULT);
        UMockdevIoctlData* urb = done.front();
        done.pop_front();
        // The client's slot receives the address of its own transfer, by which it recognises it.
        // This has to precede the completion, which sends the result back. The queue's reference
        // is dropped only afterwards.
        umockdev_ioctl_data_set_ptr(slot, 0, urb);
        Complete(client, 0);
        g_object_unref(slot);
        g_object_unref(urb);
    }

    void discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        gulong address = 0;
        // The argument is the transfer's address itself, not a pointer to it, so its value is
        // copied out and compared with the client address of each held transfer.
        std::memcpy(&address, arg->data, std::min<size_t>(sizeof address, size_t(arg->data_len)));
        for (auto it = held.begin(); it != held.end(); ++it) {
            if ((*it)->client_addr != address) continue;
            auto& urb = *As<usbdevfs_urb>(*it);
            urb.status = -ENOENT;
            urb.actual_length = 0;
            // The reference moves from held to done, so its count stays the same. The erase makes
            // the iterator invalid, which is harmless only because the method returns before the
            // loop advances.
            done.push_back(*it);
            held.erase(it);
            ++cancelled;
            return Complete(client, 0);
        }
        // A transfer that has already run sits in done and cannot be cancelled; the client gets
        // EINVAL and reaps it as usual.
        Complete(client, -1, EINVAL);
    }

    void get_driver(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_getdriver));
        if (!data) return Complete(client, -1, EFAULT);
        auto& d = *As<usbdevfs_getdriver>(data);
        const char* name = nullptr;
        if (valid_interface(d.interface) && bound[d.interface]) name = kDriverName;
        // Checked second so that a claim wins over a driver. An interface with neither leaves name
        // null and is answered with ENODATA.
        if (static_cast<int>(d.interface) == claimed) name = "usbfs";
        if (name) std::snprintf(d.driver, sizeof d.driver, "%s", name);
        Complete(client, name ? 0 : -1, name ? 0 : ENODATA);
        g_object_unref(data);
    }

    void claim(UMockdevIoctlClient* client, unsigned interface, bool disconnect) {
        if (!valid_interface(interface)) return Complete(client, -1, EINVAL);
        if (disconnect) bound[interface] = false;
        // One interface at a time can be claimed. Claiming the one already held succeeds again;
        // claiming interface 1 while 0 is held gives EBUSY, as does an interface a driver still
        // holds.
        if (bound[interface] || (claimed >= 0 && claimed != static_cast<int>(interface)))
            return Complete(client, -1, EBUSY);
        claimed = static_cast<int>(interface);
        Complete(client, 0);
    }

    void driver_ioctl(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_ioctl));
        if (!data) return Complete(client, -1, EFAULT);
        // Copied by value because the resolved data is released on the next line.
        const auto command = *As<usbdevfs_ioctl>(data);
        g_object_unref(data);
        const auto n = static_cast<unsigned>(command.ifno);
        if (!valid_interface(n)) return Complete(client, -1, EINVAL);
        if (static_cast<unsigned long>(command.ioctl_code) == USBDEVFS_DISCONNECT) {
            if (!bound[n]) return Complete(client, -1, ENODATA);
            bound[n] = false;
            return Complete(client, 0);
        }
        if (static_cast<unsigned long>(command.ioctl_code) == USBDEVFS_CONNECT) {
            // A driver cannot take back an interface while it is claimed, so the client has to
            // release it first.
            if (claimed == static_cast<int>(n)) return Complete(client, -1, EBUSY);
            // The driver that held it at plug-in takes it again.
            bound[n] = spec.kernel_driver_bound;
            return Complete(client, 0);
        }
        Complete(client, -1, ENOTTY);
    }

    // Copies a fixed-size argument out and releases the resolved data. On false, value is
    // unchanged and the client has not been answered: the caller breaks out of its switch to the
    // EFAULT at the end.
    template <typename T>
    bool read_arg(UMockdevIoctlData* arg, T& value) {
        UMockdevIoctlData* data = Resolve(arg, 0, sizeof(T));
        if (!data) return false;
        value = *As<T>(data);
        g_object_unref(data);
        return true;
    }

    // Holds the lock for the whole request, the bus calls included, so the helpers must not lock
    // again. Every path completes the client exactly once and returns TRUE, which tells umockdev
    // the request was handled; a break means the argument could not be read.
    gboolean ioctl(UMockdevIoctlClient* client) {
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        std::lock_guard guard(lock);
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            UMockdevIoctlData* data = Resolve(arg, 0, sizeof(uint32_t));
            if (!data) break;
            // One transfer per request, whatever its length.
            *As<uint32_t>(data) = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                  USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                  USBDEVFS_CAP_BULK_SCATTER_GATHER;
            Complete(client, 0);
            g_object_unref(data);
            return TRUE;
        }
        case USBDEVFS_SUBMITURB: submit(client, arg); return TRUE;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: reap(client, arg); return TRUE;
        case USBDEVFS_DISCARDURB: discard(client, arg); return TRUE;
        case USBDEVFS_GETDRIVER: get_driver(client, arg); return TRUE;
        case USBDEVFS_IOCTL: driver_ioctl(client, arg); return TRUE;
        case USBDEVFS_CLAIMINTERFACE: {
            unsigned n = 0;
            if (!read_arg(arg, n)) break;
            claim(client, n, false);
            return TRUE;
        }
        case USBDEVFS_DISCONNECT_CLAIM: {
            usbdevfs_disconnect_claim d{};
            if (!read_arg(arg, d)) break;
            claim(client, d.interface, true);
            return TRUE;
        }
        case USBDEVFS_RELEASEINTERFACE: {
            unsigned n = 0;
            if (!read_arg(arg, n)) break;
            if (static_cast<int>(n) != claimed) return Complete(client, -1, EINVAL), TRUE;
            claimed = -1;
            Complete(client, 0);
            return TRUE;
        }
        // Acknowledged without any effect on the state: a reset keeps the claim and the queued
        // transfers.
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESET: Complete(client, 0); return TRUE;
        default: Complete(client, -1, ENOTTY); return TRUE;
        }
        Complete(client, -1, EFAULT);
        return TRUE;
    }

    // The counters and the driver bindings stay as they are, so a test can still read them after
    // the client has closed the node.
    void vanished() {
        std::lock_guard guard(lock);
        // Closing the node gives back the interface and drops whatever was not reaped.
        if (claimed >= 0) claimed = -1;
        for (auto* u : done) g_object_unref(u);
        for (auto* u : held) g_object_unref(u);
        done.clear();
        held.clear();
    }
};

namespace {

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    return static_cast<UsbEmulator::Emulated*>(self)->ioctl(client);
}

void OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self) {
    static_cast<UsbEmulator::Emulated*>(self)->vanished();
}

}  // namespace

UsbEmulator::UsbEmulator() : testbed_(std::make_unique<Testbed>()) {}

UsbEmulator::~UsbEmulator() {
    // Handlers are detached before the objects they point to are destroyed. An unplugged device is
    // skipped because its node has already left the testbed.
    for (auto& e : devices_) {
        GError* error = nullptr;
        if (e->present) umockdev_testbed_detach_ioctl(testbed_->bed, e->devnode.c_str(), &error);
        if (error) g_error_free(error);
    }
    devices_.clear();
}

bool UsbEmulator::available() const { return umockdev_in_mock_environment(); }

void UsbEmulator::add(Bus& bus, Device& device, const EmulatedUsbSpec& spec) {
    auto e = std::make_unique<Emulated>();
    e->bus = &bus;
    e->device = &device;
    e->spec = spec;
    e->served = static_cast<int>(spec.interfaces_before.size());
    // One entry per interface: those listed before, plus the one with the pipes.
    e->bound.assign(spec.interfaces_before.size() + 1, spec.kernel_driver_bound);
    e->control = bus.open(device.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    for (int i = 0; i < device.pipe_count(); ++i) {
        const bool in = (device.spec().pipes[static_cast<size_t>(i)].address & 0x80) != 0;
        // Pipes are opened by the device's path, a backslash and the pipe's index, each with the
        // single access its direction allows.
        const std::string name = device.path() + "\\" + std::to_string(i);
        e->pipes.push_back(
            bus.open(name.c_str(), in ? TOLMARIX_ACCESS_READ : TOLMARIX_ACCESS_WRITE));
    }

    // One paragraph of umockdev's device description: sysfs entry, attributes, udev
    // properties and the device node.
    const DeviceSpec& d = device.spec();
    char text[64];
    std::snprintf(text, sizeof text, "/dev/bus/usb/%03u/%03u", spec.bus, spec.address);
    e->devnode = text;
    std::string description;
    auto line = [&](const char* format, auto... values) {
        char out[128];
        std::snprintf(out, sizeof out, format, values...);
        description += out;
        description += '\n';
    };
    // The port number is the device's position in devices_, counted from 1: the first device on
    // bus 1 is usb1/1-1. Unplugged devices keep their entry, so a number is not used twice.
    line("P: /devices/usb%u/%u-%zu", spec.bus, spec.bus, devices_.size() + 1);
    line("N: bus/usb/%03u/%03u", spec.bus, spec.address);
    line("E: SUBSYSTEM=usb");
    line("E: DEVTYPE=usb_device");
    line("E: DEVNAME=%s", e->devnode.c_str());
    line("E: BUSNUM=%03u", spec.bus);
    line("E: DEVNUM=%03u", spec.address);
    // sysfs values end with a newline, written escaped here.
    line("A: busnum=%u\\n", spec.bus);
    line("A: devnum=%u\\n", spec.address);
    line("A: idVendor=%04x\\n", d.vendor_id);
    line("A: idProduct=%04x\\n", d.product_id);
    line("A: bcdDevice=%04x\\n", d.bcd_device);
    line("A: speed=480\\n");
    line("A: bConfigurationValue=1\\n");
    line("A: bNumConfigurations=1\\n");
    description += "H: descriptors=";
    for (uint8_t b : UsbDescriptors(d, spec)) {
        std::snprintf(text, sizeof text, "%02X", b);
        description += text;
    }
    description += '\n';
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_->bed, description.c_str(), &error)) {
        const std::string why = error ? error->message : "unknown";
        if (error) g_error_free(error);
        throw std::runtime_error("umockdev: " + why);
    }
    // Has to name the same entry as the P: line above, so the device may join devices_ only after
    // this.
    std::snprintf(text, sizeof text, "/sys/devices/usb%u/%u-%zu", spec.bus, spec.bus,
                  devices_.size() + 1);
    e->syspath = text;

    e->handler = umockdev_ioctl_base_new();
    // Passing e.get() works because the later move into devices_ moves the pointer, not the
    // object.
    g_signal_connect(e->handler, "handle-ioctl", G_CALLBACK(OnIoctl), e.get());
    g_signal_connect(e->handler, "client-vanished", G_CALLBACK(OnVanished), e.get());
    if (!umockdev_testbed_attach_ioctl(testbed_->bed, e->devnode.c_str(), e->handler, &error)) {
        const std::string why = error ? error->message : "unknown";
        if (error) g_error_free(error);
        throw std::runtime_error("umockdev: " + why);
    }
    devices_.push_back(std::move(e));
}

// Matches by address, so callers have to pass the very object given to add(). An unplugged device
// is still found, which keeps its counters readable.
UsbEmulator::Emulated& UsbEmulator::find(const Device& device) const {
    for (const auto& e : devices_)
        if (e->device == &device) return *e;
    throw std::logic_error("the device is not emulated");
}

void UsbEmulator::unplug(const Device& device) {
    Emulated& e = find(device);
    {
        std::lock_guard guard(e.lock);
        // A second unplug does nothing, so the remove event goes out once.
        if (!e.present) return;
        e.present = false;
        // Done under the lock, together with clearing present, so no submission can run between
        // the two and reach the pipes.
        e.device->unplug();
        // As the kernel does when a device leaves: the transfers waiting on it end, failed.
        for (UMockdevIoctlData* u : e.held) {
            auto& urb = *As<usbdevfs_urb>(u);
            urb.status = -ESHUTDOWN;
            urb.actual_length = 0;
            e.done.push_back(u);
        }
        e.held.clear();
    }
    // Outside the locked block, because the ioctl and vanish handlers take the same lock, which is
    // not recursive.
    umockdev_testbed_uevent(testbed_->bed, e.syspath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_->bed, e.syspath.c_str());
}

bool UsbEmulator::kernel_driver_bound(const Device& device, int number) const {
    Emulated& e = find(device);
    std::lock_guard guard(e.lock);
    // A number outside the device's interfaces, negative ones included, answers false.
    return e.valid_interface(static_cast<unsigned>(number)) &&
           e.bound[static_cast<size_t>(number)];
}

int UsbEmulator::claimed_interface(const Device& device) const {
    Emulated& e = find(device);
    std::lock_guard guard(e.lock);
    return e.claimed;
}

int UsbEmulator::urbs_submitted(const Device& device) const {
    Emulated& e = find(device);
    std::lock_guard guard(e.lock);
    return e.submitted;
}

int UsbEmulator::urbs_pending(const Device& device) const {
    Emulated& e = find(device);
    std::lock_guard guard(e.lock);
    return static_cast<int>(e.held.size());
}

int UsbEmulator::urbs_cancelled(const Device& device) const {
    Emulated& e = find(device);
    std::lock_guard guard(e.lock);
    return e.cancelled;
}

}  // namespace tolmarix::sim
