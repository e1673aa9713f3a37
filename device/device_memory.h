// The scanners' flash memory and transfer buffers: where things live, and moving bytes between
// the host, a device buffer and flash with the buffer checksum confirming each transfer.
#pragma once

#include <cstdint>
#include <span>

namespace tolmarix {

// Flash addresses (OUT 0x91) as the drivers use them.
inline constexpr uint32_t kFlashImageAddress = 0x0;          // a whole flash image
inline constexpr uint32_t kDataAreaAddress = 0x50000;        // the device's own data, kept across updates
inline constexpr uint32_t kDataAreaBytes = 0x50000;
inline constexpr uint32_t kShadingTableAddress = 0x60000;    // grey-option shading table
inline constexpr uint32_t kRomPrintImageAddress = 0x70000;   // stored print image (image 0)
inline constexpr uint32_t kFirmwareAddress = 0xB0010;        // firmware image
// The stored print image ends with the data area: at most this many bytes from 0x70000.
inline constexpr uint32_t kRomPrintAreaBytes =
    kDataAreaAddress + kDataAreaBytes - kRomPrintImageAddress;

// Buffer selectors.
inline constexpr uint32_t kBufferFirmware = 0;
inline constexpr uint32_t kBufferRomPrintImage = 1;
inline constexpr uint32_t kBufferRamPrintImage = 2;
inline constexpr uint32_t kBufferShadingTable = 3;

// How often a checksum-confirmed transfer is tried before it counts as failed.
inline constexpr int kBufferTransferTries = 5;

// The buffer requests of one command set (their count/selector split differs between sets).
struct BufferRequests {
    int (*begin_write)(uint32_t selector, uint32_t count);
    int (*begin_read)(uint32_t selector, uint32_t count);
    int (*to_flash)(uint32_t selector, uint32_t count);
    int (*from_flash)(uint32_t selector, uint32_t count);
    uint32_t max_count;  // the largest count the set's requests can carry
};
extern const BufferRequests kCommandSet1Buffers;
extern const BufferRequests kCommandSet2Buffers;

// A pipe read of the link (Usb_BulkRead, Usb_BulkReadSingle, ...).
using PipeRead = int (*)(void* buffer, uint32_t length, uint32_t* moved);
// The whole length in one pipe read after the presence search (Usb_BulkReadChunked, whose piece
// size changes nothing in that read).
int ReadPipeAtOnce(void* buffer, uint32_t length, uint32_t* moved);

// Writes the bytes into the selected buffer (begin write, bulk out) until the device's checksum
// of the buffer equals the host's, up to `tries` times. 1 on a match; 0 when a request or
// transfer failed, no try matched, or the data is too long for the requests.
int WriteDeviceBuffer(const BufferRequests& set, uint32_t selector,
                      std::span<const uint8_t> data, int tries = kBufferTransferTries);

// Reads the selected buffer into `data` (begin read, the pipe read) until the device's checksum
// equals the host's checksum of what arrived, up to `tries` times. 1 on a match, else 0.
int ReadDeviceBuffer(const BufferRequests& set, uint32_t selector, std::span<uint8_t> data,
                     PipeRead read, int tries = kBufferTransferTries);

// Programs `count` bytes of the selected buffer into flash at `address`.
int ProgramFlash(const BufferRequests& set, uint32_t address, uint32_t selector, uint32_t count);

// Loads `count` bytes of flash at `address` into the selected buffer.
int LoadFlash(const BufferRequests& set, uint32_t address, uint32_t selector, uint32_t count);

// The drivers' flash write and read through buffer 0, which no update uses.
// Request 0x91 with the address, begin write (buffer 0, `length`), the first `length` bytes of
// `data` on the bulk-out pipe, then buffer to flash (buffer 0, `length`). 1 done; 0 at the first
// failure, and with nothing sent when `data` is shorter than the length.
int WriteFlashPage(const BufferRequests& set, std::span<const uint8_t> data, uint32_t address,
                   uint32_t length);
// Request 0x91 with the address, flash to buffer and begin read (buffer 0, `length`), then one
// pipe read of `length` bytes into `buffer`. 1 done; 0 at the first failure, and with nothing
// sent when `buffer` is shorter than the length.
int ReadFlashPage(const BufferRequests& set, std::span<uint8_t> buffer, uint32_t address,
                  uint32_t length, PipeRead read);

}  // namespace tolmarix
