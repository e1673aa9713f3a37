/*
 * Moves bytes between the host, a device buffer and flash, taking the requests that differ between
 * command sets from a table, so the same functions serve both. A checked transfer announces the
 * selector and count, runs the bulk pipe, then compares the device's checksum with the host's and
 * repeats the round on a mismatch. Flash is reached through a buffer, with the address sent before
 * the copy request. The page functions chain these steps without the checksum comparison, so their
 * 1 means the requests and transfers succeeded.
 */
#include "device/device_memory.h"

#include "device/command_set1.h"
#include "device/command_set2.h"
#include "device/usb_link.h"

namespace tolmarix {

// The counts each set can carry: 30 bits in command set 1, 29 in command set 2.
const BufferRequests kCommandSet1Buffers = {Cmd1_BeginBufferWrite, Cmd1_BeginBufferRead,
                                            Cmd1_BufferToFlash, Cmd1_FlashToBuffer,
                                            (1u << 30) - 1};
// 16 count bits in wValue and 13 in wIndex make 29, so the largest count is 0x1FFFFFFF; the
// selector takes the three bits above.
const BufferRequests kCommandSet2Buffers = {Cmd2_BeginBufferWrite, Cmd2_BeginBufferRead,
                                            Cmd2_BufferToFlash, Cmd2_FlashToBuffer,
                                            (1u << 29) - 1};

namespace {

// The device's checksum of the buffer agrees with the host's of the same bytes.
// IN 0x43 is the same request in both sets.
int ChecksumMatches(uint32_t selector, std::span<const uint8_t> data, int& matched) {
    // The cast loses nothing because both callers first check the size against max_count.
    const uint32_t count = static_cast<uint32_t>(data.size());
    uint32_t device = 0;
    // A failed request returns 0, while a differing checksum returns 1 with matched at 0, so
    // callers can stop on the first and retry on the second.
    if (!Cmd1_ReadBufferChecksum(selector, count, device)) return 0;
    matched = device == Cmd1_BufferChecksum(data.data(), count) ? 1 : 0;
    return 1;
}

}  // namespace

int ReadPipeAtOnce(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadChunked(buffer, length, kPiece16K, moved);
}

int WriteDeviceBuffer(const BufferRequests& set, uint32_t selector,
                      std::span<const uint8_t> data, int tries) {
    if (data.size() > set.max_count) return 0;
    const uint32_t count = static_cast<uint32_t>(data.size());
    // Only a mismatch leads to another round, and each round announces the transfer again; with
    // tries at 0 or below nothing is sent and the result is 0.
    for (int attempt = 0; attempt < tries; ++attempt) {
        int matched = 0;
        if (!set.begin_write(selector, count) || !Usb_BulkWrite(data.data(), count) ||
            !ChecksumMatches(selector, data, matched))
            return 0;
        if (matched) return 1;
    }
    return 0;
}

int ReadDeviceBuffer(const BufferRequests& set, uint32_t selector, std::span<uint8_t> data,
                     PipeRead read, int tries) {
    if (data.size() > set.max_count) return 0;
    const uint32_t count = static_cast<uint32_t>(data.size());
    for (int attempt = 0; attempt < tries; ++attempt) {
        int matched = 0;
        if (!set.begin_read(selector, count) || !read(data.data(), count, nullptr) ||
            !ChecksumMatches(selector, data, matched))
            return 0;
        if (matched) return 1;
    }
    // After failed tries, `data` may still hold the last bytes that arrived.
    return 0;
}

int ProgramFlash(const BufferRequests& set, uint32_t address, uint32_t selector, uint32_t count) {
    // The copy request carries only selector and count, so the address must be set first.
    return Cmd1_SetFlashAddress(address) && set.to_flash(selector, count) ? 1 : 0;
}

int LoadFlash(const BufferRequests& set, uint32_t address, uint32_t selector, uint32_t count) {
    return Cmd1_SetFlashAddress(address) && set.from_flash(selector, count) ? 1 : 0;
}

int WriteFlashPage(const BufferRequests& set, std::span<const uint8_t> data, uint32_t address,
                   uint32_t length) {
    if (data.size() < length) return 0;
    return Cmd1_SetFlashAddress(address) && set.begin_write(kBufferFirmware, length) &&
                   Usb_BulkWrite(data.data(), length) &&
                   set.to_flash(kBufferFirmware, length)
               ? 1
               : 0;
}

int ReadFlashPage(const BufferRequests& set, std::span<uint8_t> buffer, uint32_t address,
                  uint32_t length, PipeRead read) {
    if (buffer.size() < length) return 0;
    return LoadFlash(set, address, kBufferFirmware, length) &&
                   set.begin_read(kBufferFirmware, length) && read(buffer.data(), length, nullptr)
               ? 1
               : 0;
}

}  // namespace tolmarix
