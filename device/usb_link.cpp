/*
 * Finds the scanner by the vendor-id text in its interface path, opens a control handle and two
 * bulk pipes to it, and moves data through the installed platform table. The handles, the path and
 * the in-use marker are globals, so a process has one link, and transfers fail until Usb_Open has
 * succeeded. Vendor requests and chunked transfers search for the device again before sending; the
 * single transfers check only the handles. One lock is held for each control, read or write call,
 * so other transfers can come between the pieces of a long one.
 */
#include "device/usb_link.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "device/platform_table.h"

namespace tolmarix {
namespace {

constexpr size_t kPathBufferSize = 4096;
// A platform that keeps reporting unreadable interfaces must not keep the search going for ever.
constexpr uint32_t kMaxInterfaces = 1024;

// Replaced by each search that finds a device and left alone by one that does not, so it can
// outlive the connection.
std::string g_devicePath;
void* g_openMutex = nullptr;
// Doubles as the open flag: Usb_IsOpen looks at this handle alone.
void* g_ctrlHandle = nullptr;
void* g_bulkInHandle = nullptr;
void* g_bulkOutHandle = nullptr;
std::mutex g_ioLock;

const tolmarix_platform& P() { return CurrentPlatform(); }

// Nulls the caller's handle through the reference, so that a second call does nothing.
void CloseHandleIfSet(void*& handle) {
    if (handle) P().close(P().context, handle);
    handle = nullptr;
}

void ReleaseMarker() {
    if (g_openMutex) P().marker_close(P().context, g_openMutex);
    g_openMutex = nullptr;
}

// Four little-endian words, put together byte by byte so that the host's byte order does not
// matter: 3C 5A gives 0x5A3C.
DeviceDescriptor DecodeDescriptor(const uint8_t* b) {
    auto u16 = [b](int at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
    return {u16(0), u16(2), u16(4), u16(6)};
}

// Four bytes of pipe count, then eight records of eight bytes, 68 in all; record 2 starts at 4 + 8
// * 2 = 20.
PipeConfiguration DecodePipeConfiguration(const uint8_t* b) {
    PipeConfiguration c;
    // The top byte is made unsigned before its shift, because as an int a value of 0x80 or more
    // would run into the sign bit.
    c.NumberOfPipes = static_cast<uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) |
                      (static_cast<uint32_t>(b[3]) << 24);
    for (int i = 0; i < kMaxPipes; ++i) {
        const uint8_t* r = b + 4 + 8 * i;
        c.Pipe[i].MaximumPacketSize = static_cast<uint16_t>(r[0] | (r[1] << 8));
        c.Pipe[i].EndpointAddress = r[2];
        c.Pipe[i].Interval = r[3];
        c.Pipe[i].PipeType = static_cast<uint32_t>(r[4] | (r[5] << 8) | (r[6] << 16)) |
                             (static_cast<uint32_t>(r[7]) << 24);
    }
    return c;
}

// One read on a pipe under the lock; the bytes the pipe did not deliver are cleared.
int ReadPiece(void* pipe, uint8_t* buffer, uint32_t length, uint32_t& moved) {
    uint32_t got = 0;
    int ok;
    {
        std::lock_guard lock(g_ioLock);
        ok = P().read(P().context, pipe, buffer, length, &got);
    }
    // Cut to what was asked for, so that a platform reporting more cannot push the count past the
    // buffer.
    got = std::min(got, length);
    if (got < length) std::memset(buffer + got, 0, length - got);
    // Added rather than stored, because ReadChunks passes its running total; a caller starts it at
    // 0.
    moved += got;
    return ok ? 1 : 0;
}

// Splits a read into pieces, each under its own lock: 40000 bytes in pieces of 16384 become 16384,
// 16384 and 7232. The first failed piece ends the read, and the count still includes what that
// piece delivered.
int ReadChunks(void* buffer, uint32_t length, uint32_t piece, uint32_t* moved) {
    if (moved) *moved = 0;
    if (!Usb_IsOpen() || !Usb_FindDevice()) return 0;
    auto* at = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (length > 0) {
        const uint32_t n = std::min(length, piece);
        const int ok = ReadPiece(g_bulkInHandle, at, n, total);
        if (moved) *moved = total;
        if (!ok) return 0;
        // Moves on by the size asked for, not the size delivered. After a short but successful
        // piece the next one still lands at its own offset, the gap stays zero, and the count ends
        // up below the length.
        at += n;
        length -= n;
    }
    return 1;
}

}  // namespace

int Usb_IsOpen() { return g_ctrlHandle != nullptr ? 1 : 0; }

// Asks for interfaces by index until the platform answers 0 for the end of the list. The first
// match wins, and its path is what Usb_Open opens.
int Usb_FindDevice() {
    char path[kPathBufferSize];
    for (uint32_t index = 0; index < kMaxInterfaces; ++index) {
        const int found = P().device_path(P().context, index, path, sizeof path);
        if (found == 0) return 0;
        // An interface whose path cannot be read must not hide a scanner listed after it.
        if (found < 0) continue;
        // Ends the text even if the platform filled the whole buffer, since the loops below run to
        // the terminator.
        path[sizeof path - 1] = '\0';
        // The vendor-id text is in capitals and strstr minds the case, so the path is raised
        // first.
        for (char* c = path; *c; ++c)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
        if (std::strstr(path, kVendorIdText) != nullptr) {
            g_devicePath = path;
            return 1;
        }
    }
    return 0;
}

// Takes the marker, finds the device, opens the control handle, and only then the pipes, whose
// names depend on the configuration read through that handle. Each failure after the marker step
// goes through fail, which skips handles not yet opened.
int Usb_Open() {
    const bool createdMarker = g_openMutex == nullptr;
    // A marker this process already holds is kept and not asked for again.
    if (createdMarker) {
        void* marker = nullptr;
        const int made = P().marker_create(P().context, kMarkerName, &marker);
        if (made == TOLMARIX_MARKER_EXISTS) {
            if (marker) P().marker_close(P().context, marker);
            return 2;
        }
        // A marker that cannot be made for another reason leaves the open unprotected.
        if (made == TOLMARIX_MARKER_CREATED) g_openMutex = marker;
    }
    g_ctrlHandle = g_bulkInHandle = g_bulkOutHandle = nullptr;

    auto fail = [&] {
        CloseHandleIfSet(g_bulkOutHandle);
        CloseHandleIfSet(g_bulkInHandle);
        CloseHandleIfSet(g_ctrlHandle);
        // Keeping the marker after a failed open would lock every other process out.
        ReleaseMarker();
        return 0;
    };

    if (!Usb_FindDevice()) return fail();
    g_ctrlHandle =
        P().open(P().context, g_devicePath.c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    if (!g_ctrlHandle) return fail();

    DeviceDescriptor descriptor;
    PipeConfiguration pipes;
    if (Usb_GetDeviceDescriptor(descriptor) != 1 || Usb_GetPipeConfiguration(pipes) != 1)
        return fail();

    int bulkIn = 0, bulkOut = 0;
    // The count is the device's own word, while the array holds kMaxPipes records.
    const uint32_t count = std::min<uint32_t>(pipes.NumberOfPipes, kMaxPipes);
    for (uint32_t i = 0; i < count; ++i) {
        if (pipes.Pipe[i].EndpointAddress == kBulkOutAddress) bulkOut = static_cast<int>(i);
        if (pipes.Pipe[i].EndpointAddress == kBulkInAddress) bulkIn = static_cast<int>(i);
    }
    // A pipe is named by its position in the configuration, not by its endpoint address: if the
    // record with address 0x82 is at index 1, the input pipe is the device path followed by a
    // backslash and 1.
    const std::string inName = g_devicePath + "\\" + std::to_string(bulkIn);
    const std::string outName = g_devicePath + "\\" + std::to_string(bulkOut);
    g_bulkInHandle = P().open(P().context, inName.c_str(), TOLMARIX_ACCESS_READ);
    if (!g_bulkInHandle) return fail();
    g_bulkOutHandle = P().open(P().context, outName.c_str(), TOLMARIX_ACCESS_WRITE);
    if (!g_bulkOutHandle) return fail();
    return 1;
}

// Can be called at any time, as unset handles are skipped. The marker goes last, so that another
// process cannot claim the device while handles to it are still open here.
int Usb_Close() {
    CloseHandleIfSet(g_ctrlHandle);
    CloseHandleIfSet(g_bulkInHandle);
    CloseHandleIfSet(g_bulkOutHandle);
    ReleaseMarker();
    return 1;
}

int Usb_GetDeviceDescriptor(DeviceDescriptor& descriptor) {
    if (!g_ctrlHandle) return 0;
    uint8_t raw[8] = {};
    if (P().device_descriptor(P().context, g_ctrlHandle, raw) != 1) return 0;
    descriptor = DecodeDescriptor(raw);
    return 1;
}

int Usb_GetPipeConfiguration(PipeConfiguration& configuration) {
    if (!g_ctrlHandle) return 0;
    uint8_t raw[68] = {};
    if (P().pipe_configuration(P().context, g_ctrlHandle, raw) != 1) return 0;
    configuration = DecodePipeConfiguration(raw);
    return 1;
}

int Usb_VendorRequestIn(uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                        void* buffer, uint32_t* moved) {
    if (moved) *moved = 0;
    // Cleared before the first check, so that a caller who ignores the result reads zeros and not
    // old data.
    if (buffer && length) std::memset(buffer, 0, length);
    if (!Usb_IsOpen() || !Usb_FindDevice()) return 0;
    // Without a buffer the request is still sent, as one that carries no data.
    if (!buffer) length = 0;
    uint32_t got = 0;
    int ok;
    {
        // 0xC0 is the USB request type for a vendor request to the device with data coming in;
        // 0x40 in Usb_VendorRequestOut is the same with data going out.
        std::lock_guard lock(g_ioLock);
        ok = P().control(P().context, g_ctrlHandle, 0xC0, request, value, index, buffer, length,
                         &got);
    }
    got = std::min<uint32_t>(got, length);
    if (!ok) {
        // The platform may have written part of the reply before it failed.
        if (length) std::memset(buffer, 0, length);
        return 0;
    }
    if (got < length) std::memset(static_cast<uint8_t*>(buffer) + got, 0, length - got);
    if (moved) *moved = got;
    return 1;
}

int Usb_VendorRequestOut(uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                         void* buffer) {
    if (!Usb_IsOpen() || !Usb_FindDevice()) return 0;
    if (!buffer) length = 0;
    uint32_t got = 0;
    std::lock_guard lock(g_ioLock);
    return P().control(P().context, g_ctrlHandle, 0x40, request, value, index, buffer, length,
                       &got)
               ? 1
               : 0;
}

void* Usb_BulkInHandle() { return g_bulkInHandle; }
void* Usb_BulkOutHandle() { return g_bulkOutHandle; }

int Usb_WriteOnce(void* pipe, const void* buffer, uint32_t length) {
    if (!Usb_IsOpen() || !pipe) return 0;
    uint32_t got = 0;
    std::lock_guard lock(g_ioLock);
    return P().write(P().context, pipe, buffer, length, &got) ? 1 : 0;
}

int Usb_ReadOnce(void* pipe, void* buffer, uint32_t length, uint32_t* moved) {
    if (moved) *moved = 0;
    if (!Usb_IsOpen() || !pipe) {
        if (buffer && length) std::memset(buffer, 0, length);
        return 0;
    }
    uint32_t got = 0;
    const int ok = ReadPiece(pipe, static_cast<uint8_t*>(buffer), length, got);
    if (moved) *moved = got;
    return ok;
}

// Sends pieces of at most 16 KB and stops at the first that fails; the pieces before it have
// already gone out.
int Usb_BulkWrite(const void* buffer, uint32_t length) {
    if (!Usb_IsOpen() || !Usb_FindDevice()) return 0;
    auto* at = static_cast<const uint8_t*>(buffer);
    while (length > 0) {
        const uint32_t n = std::min(length, kPiece16K);
        if (!Usb_WriteOnce(g_bulkOutHandle, at, n)) return 0;
        at += n;
        length -= n;
    }
    return 1;
}

int Usb_BulkRead(void* buffer, uint32_t length, uint32_t* moved) {
    return ReadChunks(buffer, length, kPiece16K, moved);
}

int Usb_BulkRead16K(void* buffer, uint32_t length, uint32_t* moved) {
    return ReadChunks(buffer, length, kPiece16K, moved);
}

int Usb_BulkRead32K(void* buffer, uint32_t length, uint32_t* moved) {
    return ReadChunks(buffer, length, kPiece32K, moved);
}

int Usb_BulkReadLarge(void* buffer, uint32_t length, uint32_t* moved) {
    return ReadChunks(buffer, length, kPieceLarge, moved);
}

int Usb_BulkReadChunked(void* buffer, uint32_t length, uint32_t /*piece*/, uint32_t* moved) {
    // The piece size is not used: the whole length goes to the pipe as one read.
    if (moved) *moved = 0;
    if (!Usb_IsOpen() || !Usb_FindDevice()) return 0;
    // An empty read succeeds without touching the pipe.
    if (length == 0) return 1;
    return Usb_ReadOnce(g_bulkInHandle, buffer, length, moved);
}

int Usb_BulkReadSingle(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_ReadOnce(g_bulkInHandle, buffer, length, moved);
}

// Refers to the stored path itself, so the text changes with the next search that matches.
const std::string& Usb_DevicePath() { return g_devicePath; }

void Usb_ResetForTests() {
    Usb_Close();
    g_devicePath.clear();
}

}  // namespace tolmarix
