/*
 * Opens USB devices and their pipes through libusb and moves data over them. Open reads the name
 * as a pipe or a device: a device is claimed and described once, while a pipe joins a device that
 * already has a handle here. Each handle handed out is an entry in g_handles, and calls look it up
 * there before using it. Handles on one device share an OpenDevice, so the interface is released
 * and the device closed when the last of them goes. A device must therefore be opened before its
 * pipes.
 */
#include "platform/linux/transport.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/debug_notes.h"
#include "platform/linux/usb_devices.h"
#include "platform/linux/usb_path.h"
#include "tolmarix_platform.h"

namespace tolmarix::linux_platform {
namespace {

// Fixed by the 68-byte configuration: a 4-byte count and 8 records of 8 bytes.
constexpr size_t kMaxPipes = 8;

struct Endpoint {
    uint8_t address = 0;
    uint8_t attributes = 0;
    uint16_t max_packet = 0;
    uint8_t interval = 0;

    // The top bit of the address gives the direction: 0x81 is IN, 0x02 is OUT.
    bool in() const { return (address & LIBUSB_ENDPOINT_IN) != 0; }
    // Only the low two bits hold the type (2 bulk, 3 interrupt); the others are masked off.
    int type() const { return attributes & LIBUSB_TRANSFER_TYPE_MASK; }
};

// A device opened by this process, with its claimed interface; shared by the handles on it.
struct OpenDevice {
    std::string name;
    libusb_device_handle* handle = nullptr;
    int interface_number = -1;
    std::array<uint8_t, 8> descriptor{};
    std::vector<Endpoint> endpoints;

    OpenDevice() = default;
    // Not copyable, since a second copy would release and close the same libusb handle again.
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;
    // Also cleans up an opening that stopped halfway: without a handle there is nothing to do, and
    // with interface_number still -1 the handle is closed without a release. The release must come
    // first, as it needs the open handle.
    ~OpenDevice() {
        if (!handle) return;
        if (interface_number >= 0) libusb_release_interface(handle, interface_number);
        libusb_close(handle);
    }
};

struct Handle {
    std::shared_ptr<OpenDevice> device;
    int pipe = -1;  // -1: the device itself (its control channel)
    int access = 0;
};

// Owns every handle given to callers. Erasing an entry is what closes it.
std::vector<std::unique_ptr<Handle>> g_handles;
unsigned g_timeoutMs = kTransferTimeoutMs;

// The pointer is only compared, never dereferenced, so null or a pointer that is not in the list
// gives nullptr.
Handle* Live(void* handle) {
    for (auto& h : g_handles)
        if (h.get() == handle) return h.get();
    return nullptr;
}

// Refuses pipe handles, so control requests and descriptor queries work on the device's own handle
// alone.
Handle* LiveDevice(void* handle) {
    Handle* h = Live(handle);
    return h && h->pipe < 0 ? h : nullptr;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The returned address stays valid as the list grows, because the vector moves the unique_ptrs and
// not the Handle objects.
void* Keep(std::shared_ptr<OpenDevice> device, int pipe, int access) {
    g_handles.push_back(std::make_unique<Handle>(Handle{std::move(device), pipe, access}));
    return g_handles.back().get();
}

bool HasBulkEndpoint(const libusb_interface_descriptor& setting) {
    for (int e = 0; e < setting.bNumEndpoints; ++e)
        if ((setting.endpoint[e].bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) ==
            LIBUSB_TRANSFER_TYPE_BULK)
            return true;
    return false;
}

// Why a device was not opened, for the debug notes, with the device's node.
void NoteNotOpened(libusb_device* device, const std::string& name, const std::string& why) {
    DebugNote("%s (/dev/bus/usb/%03u/%03u) not opened: %s", name.c_str(),
              libusb_get_bus_number(device), libusb_get_device_address(device), why.c_str());
}

// "libusb_open: LIBUSB_ERROR_ACCESS", and what that most likely means.
std::string Failed(const char* call, int error) {
    std::string why = std::string(call) + ": " + libusb_error_name(error);
    if (error == LIBUSB_ERROR_ACCESS)
        why += " (no permission: is the udev rule for the scanners installed?)";
    return why;
}

// Picks the first interface whose first setting has a bulk endpoint, and notes its endpoints.
bool ChooseInterface(libusb_device* device, OpenDevice& open) {
    libusb_config_descriptor* config = nullptr;
    if (const int error = libusb_get_active_config_descriptor(device, &config); error != 0) {
        NoteNotOpened(device, open.name, Failed("libusb_get_active_config_descriptor", error));
        return false;
    }
    for (int i = 0; i < config->bNumInterfaces && open.interface_number < 0; ++i) {
        const libusb_interface& interface = config->interface[i];
        if (interface.num_altsetting < 1 || !HasBulkEndpoint(interface.altsetting[0])) continue;
        const libusb_interface_descriptor& setting = interface.altsetting[0];
        open.interface_number = setting.bInterfaceNumber;
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& d = setting.endpoint[e];
            open.endpoints.push_back({d.bEndpointAddress, d.bmAttributes, d.wMaxPacketSize,
                                      d.bInterval});
        }
    }
    // The endpoints were copied by value, so nothing points into the descriptor once it is freed.
    libusb_free_config_descriptor(config);
    if (open.interface_number < 0)
        NoteNotOpened(device, open.name, "no interface with a bulk endpoint");
    return open.interface_number >= 0;
}

// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

// Vendor id, product id, release and the first language of the device's strings (0 without).
void FillDescriptor(libusb_device* device, OpenDevice& open) {
    libusb_device_descriptor d{};
    libusb_get_device_descriptor(device, &d);
    uint16_t language = 0;
    if (d.iManufacturer || d.iProduct || d.iSerialNumber) {
        unsigned char table[4] = {};
        // String descriptor 0 lists language ids after a two-byte header, so four bytes reach the
        // first: 04 03 09 04 gives 0x0409. A shorter or failed answer leaves 0.
        if (libusb_get_string_descriptor(open.handle, 0, 0, table, sizeof table) >= 4 &&
            table[1] == LIBUSB_DT_STRING)
            language = static_cast<uint16_t>(table[2] | (table[3] << 8));
    }
    Put16(&open.descriptor[0], d.idVendor);
    Put16(&open.descriptor[2], d.idProduct);
    Put16(&open.descriptor[4], d.bcdDevice);
    Put16(&open.descriptor[6], language);
}

void* OpenAndClaim(libusb_device* device, const std::string& name, int access) {
    auto open = std::make_shared<OpenDevice>();
    open->name = name;
    if (!ChooseInterface(device, *open)) return nullptr;
    const int interface = open->interface_number;
    open->interface_number = -1;  // nothing to release until claimed
    if (const int error = libusb_open(device, &open->handle); error != 0) {
        open->handle = nullptr;
        NoteNotOpened(device, name, Failed("libusb_open", error));
        return nullptr;
    }
    // Where a kernel driver holds the interface, it is detached now and attached again on close.
    libusb_set_auto_detach_kernel_driver(open->handle, 1);
    if (const int error = libusb_claim_interface(open->handle, interface); error != 0) {
        NoteNotOpened(device, name, Failed("libusb_claim_interface", error));
        return nullptr;
    }
    // Set only now that the claim has succeeded, so the destructor will release it.
    open->interface_number = interface;
    FillDescriptor(device, *open);
    return Keep(std::move(open), -1, access);
}

void* OpenDeviceNamed(std::string_view text, int access) {
    const auto name = ParseDeviceName(text);
    if (!name) return nullptr;
    const std::string canonical = FormatDeviceName(*name);
    // Opened without sharing.
    for (const auto& h : g_handles)
        if (h->pipe < 0 && h->device->name == canonical) return nullptr;
    libusb_device* device = UsbDeviceNamed(canonical);
    if (!device) return nullptr;
    void* handle = OpenAndClaim(device, canonical, access);
    // Drops the reference that came with the lookup; an open libusb handle holds its own.
    libusb_unref_device(device);
    return handle;
}

// Finds the device through any handle still on it, and fails when there is none. The whole list is
// walked, so a second handle on the same pipe is refused wherever it stands.
void* OpenPipeNamed(const UsbPipeName& pipe, int access) {
    const std::string device = Upper(pipe.device);
    std::shared_ptr<OpenDevice> open;
    for (const auto& h : g_handles) {
        if (h->device->name != device) continue;
        if (h->pipe == pipe.index) return nullptr;  // opened without sharing
        open = h->device;
    }
    if (!open || pipe.index >= open->endpoints.size()) return nullptr;
    return Keep(std::move(open), pipe.index, access);
}

// One transfer on a pipe in the pipe's own direction; a pipe of another direction or kind fails.
int PipeTransfer(void* pipe, bool in, unsigned char* data, uint32_t length, uint32_t* moved) {
    *moved = 0;
    Handle* h = Live(pipe);
    // libusb takes the length as an int, so a larger one is refused before the cast below.
    if (!h || h->pipe < 0 || length > INT_MAX) return 0;
    if (!(h->access & (in ? TOLMARIX_ACCESS_READ : TOLMARIX_ACCESS_WRITE))) return 0;
    const Endpoint& endpoint = h->device->endpoints[static_cast<size_t>(h->pipe)];
    if (endpoint.in() != in) return 0;
    int done = 0;
    int result;
    const int n = static_cast<int>(length);
    if (endpoint.type() == LIBUSB_TRANSFER_TYPE_BULK)
        result = libusb_bulk_transfer(h->device->handle, endpoint.address, data, n, &done,
                                      g_timeoutMs);
    else if (endpoint.type() == LIBUSB_TRANSFER_TYPE_INTERRUPT)
        result = libusb_interrupt_transfer(h->device->handle, endpoint.address, data, n, &done,
                                           g_timeoutMs);
    else
        return 0;
    *moved = static_cast<uint32_t>(std::clamp(done, 0, n));
    // A failed transfer can still have moved data: a timeout after 512 of 4096 bytes returns 0
    // with *moved at 512.
    return result == 0 ? 1 : 0;
}

}  // namespace

int DevicePath(uint32_t index, char* path, size_t size) {
    // Each search starts at index 0: that is when the list is brought up to date.
    std::string name;
    if (!UsbDeviceAt(index, index == 0, name)) return 0;
    // The terminating zero needs room too: a 20-character name fits in 21 bytes, and 20 give -1.
    if (name.size() + 1 > size) return -1;
    std::memcpy(path, name.c_str(), name.size() + 1);
    return 1;
}

void* Open(const char* name, int access) {
    if (!name || !UsbContext()) return nullptr;
    const std::string_view text(name);
    if (const auto pipe = ParsePipeName(text)) return OpenPipeNamed(*pipe, access);
    return OpenDeviceNamed(text, access);
}

void Close(void* handle) {
    // Drops this handle's share of the device, which stays claimed while a pipe handle remains. An
    // unknown pointer erases nothing.
    std::erase_if(g_handles, [&](const auto& h) { return h.get() == handle; });
}

int DeviceDescriptor(void* device, uint8_t descriptor[8]) {
    Handle* h = LiveDevice(device);
    if (!h) return 0;
    std::memcpy(descriptor, h->device->descriptor.data(), 8);
    return 1;
}

int PipeConfiguration(void* device, uint8_t configuration[68]) {
    Handle* h = LiveDevice(device);
    if (!h) return 0;
    std::memset(configuration, 0, 68);
    const auto& endpoints = h->device->endpoints;
    const size_t count = std::min(endpoints.size(), kMaxPipes);
    configuration[0] = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i) {
        // Records follow the 4-byte count, so pipe 0 starts at byte 4 and pipe 2 at 20. Bytes not
        // written here stay zero from the memset, which completes the 32-bit count and type.
        uint8_t* record = configuration + 4 + 8 * i;
        Put16(record, endpoints[i].max_packet);
        record[2] = endpoints[i].address;
        record[3] = endpoints[i].interval;
        record[4] = static_cast<uint8_t>(endpoints[i].type());
    }
    return 1;
}

int Control(void* device, uint8_t request_type, uint8_t request, uint16_t value, uint16_t index,
            void* data, uint16_t length, uint32_t* moved) {
    *moved = 0;
    Handle* h = LiveDevice(device);
    if (!h) return 0;
    if (!data) length = 0;
    const int result =
        libusb_control_transfer(h->device->handle, request_type, request, value, index,
                                static_cast<unsigned char*>(data), length, g_timeoutMs);
    // A negative result is a libusb error; otherwise it is the byte count, and a short answer
    // still succeeds: 8 bytes of 64 asked return 1 with *moved at 8.
    if (result < 0) return 0;
    *moved = std::min<uint32_t>(static_cast<uint32_t>(result), length);
    return 1;
}

int Read(void* pipe, void* data, uint32_t length, uint32_t* moved) {
    return PipeTransfer(pipe, true, static_cast<unsigned char*>(data), length, moved);
}

int Write(void* pipe, const void* data, uint32_t length, uint32_t* moved) {
    // libusb takes a mutable buffer for both directions; an OUT transfer only reads it.
    return PipeTransfer(pipe, false, static_cast<unsigned char*>(const_cast<void*>(data)), length,
                        moved);
}

// Zero restores the default; passed on to libusb it would mean waiting without limit.
void SetTransferTimeoutForTests(unsigned ms) { g_timeoutMs = ms ? ms : kTransferTimeoutMs; }

}  // namespace tolmarix::linux_platform
